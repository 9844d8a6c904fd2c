#!/bin/bash
# Benchmark: the walk over 10,000 and over 100,000 missing paths, one invocation each, with
# neither display nor terminal, so that every "NOT FOUND" box answers at once.
# Usage: bench/walk.sh [BUILD_DIR]  (default build/release; builds nothing)
set -eu -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"

build=$(realpath "${1:-build/release}")
sizes=(10000 100000)
# An argument may hold at most 128 KiB; the paths go in arguments of this many bytes at most,
# each joined with "|", which the tool joins with "|" again.
argument_bytes=100000
require_tools setsid /usr/bin/time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quiet=("$(command -v setsid)" --wait env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8)

# The arguments that carry `count` missing paths "m/0", "m/1", ... joined with "|".
missing_path_arguments() {
  seq -f 'm/%.0f' 0 $(($1 - 1)) | awk -v limit="$argument_bytes" '
    length(argument) + 1 + length($0) > limit { print argument; argument = "" }
    { argument = argument == "" ? $0 : argument "|" $0 }
    END { print argument }'
}

declare -A wall peak
for variant in 160x120 70x90; do
  program="$build/programs/shrinker-$variant"
  [[ -x $program ]] || die "no program at $program: build it first"
  for count in "${sizes[@]}"; do
    mapfile -t arguments < <(missing_path_arguments "$count")
    start=${EPOCHREALTIME//[!0-9]/}
    (cd "$work" && /usr/bin/time -f "%M" -o "$work/time" "${quiet[@]}" "$program" \
      "${arguments[@]}" >"$work/console") || die "shrinker-$variant failed"
    took=$((${EPOCHREALTIME//[!0-9]/} - start))
    # One empty line for every path, and nothing else.
    [[ $(wc -l <"$work/console") == "$count" && ! $(tr -d '\n' <"$work/console") ]] ||
      die "shrinker-$variant did not print one empty line per missing path"
    wall[$variant,$count]=$took
    peak[$variant,$count]=$(<"$work/time")
  done
done

small=${sizes[0]} large=${sizes[-1]}
echo "walk over missing paths, one invocation each (${#arguments[@]} arguments for $large paths)"
printf '%-18s %8s %9s %9s %10s\n' program paths "wall s" "us/path" "peak KiB"
for variant in 160x120 70x90; do
  for count in "${sizes[@]}"; do
    awk -v name="shrinker-$variant" -v count="$count" -v us="${wall[$variant,$count]}" \
      -v peak="${peak[$variant,$count]}" 'BEGIN {
        printf "%-18s %8d %9.3f %9.2f %10d\n", name, count, us / 1e6, us / count, peak }'
  done
done
for variant in 160x120 70x90; do
  awk -v name="shrinker-$variant" -v t0="${wall[$variant,$small]}" \
    -v t1="${wall[$variant,$large]}" -v m0="${peak[$variant,$small]}" \
    -v m1="${peak[$variant,$large]}" -v growth=$((large / small)) 'BEGIN {
      printf "%s: time x%.2f for x%d paths (goal: about %d), memory x%.2f\n",
             name, t1 / t0, growth, growth, m1 / m0 }'
done
