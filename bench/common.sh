# Helpers shared by the benchmark scripts of this folder. Sourced, never run.
# Usage: source "$(dirname "$0")/common.sh"
# shellcheck shell=bash

die() {
  echo "error: $*" >&2
  exit 1
}

# Ends the benchmark when a tool it needs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool is not installed"
  done
}
