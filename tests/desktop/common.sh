# Helpers shared by the scripts of this folder, which drive the real programs with outside
# tools. Sourced, never run; every program is started from an argument vector.
# shellcheck shell=bash

# A missing tool fails the test under CI and skips it (status 77) anywhere else.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    if [[ ${CI:-} == true ]]; then
      echo "FAILED: $tool is not installed, and CI=true forbids skipping"
      exit 1
    fi
    echo "SKIPPED: $tool is not installed"
    exit 77
  done
}

# A file of `size` bytes, every one of them the byte given in octal (e.g. 377).
write_uniform_file() {
  local path=$1 size=$2 octal_byte=$3
  head -c "$size" /dev/zero | tr '\0' "\\$octal_byte" >"$path"
}

# True when the file holds exactly `size` bytes, every one the byte given in octal.
is_uniform_file() {
  local path=$1 size=$2 octal_byte=$3
  [[ -f $path ]] && cmp -s "$path" <(head -c "$size" /dev/zero | tr '\0' "\\$octal_byte")
}

# The six console lines of one conversion into `output_path`.
conversion_lines() {
  printf '\nWriting: \n%s\n\n WRITING IMAGE DATA\n CONVERSION COMPLETE\n' "$1"
}

# True while process `pid` runs (a zombie does not count).
is_running() {
  local status state
  status=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  state=${status##*) }  # the state follows the name, which is in parentheses
  [[ ${state%% *} != Z ]]
}

# Microseconds since the epoch, and deadlines in them, for bounded polling.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }
deadline_in() { echo $(($(now_us) + $1 * 1000000)); }
before() { (($(now_us) < $1)); }
