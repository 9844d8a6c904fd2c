#!/bin/bash
# Benchmark: each program converts 1,000 and then 10,000 full-size inputs in one invocation,
# beside a minimal C program (reference.c) and a NumPy script (reference.py) doing the same.
# Usage: bench/convert.sh [BUILD_DIR]  (default build/release; compiles only reference.c)
set -eu -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"

build=$(realpath "${1:-build/release}")
sizes=(1000 10000)
timed_runs=5
require_tools cc setsid /usr/bin/time /usr/bin/python3
/usr/bin/python3 -c 'import numpy' 2>/dev/null || die "/usr/bin/python3 has no numpy"
hyperfine=$(command -v hyperfine || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -Wall -Wextra -Werror -o "$work/reference" "$here/reference.c"
data="$work/images"
mkdir "$data"

declare -A wall peak calls

# Runs the command (the words after `name` and `count`) on the first `count` inputs in the
# image directory, with neither display nor terminal, and records its wall time, peak memory
# and system calls.
measure() {
  local name=$1 count=$2
  local -a run=("${@:3}" "${inputs[@]:0:count}")

  # Peak memory, and a check that the work was done: six lines a file, outputs as the tool's.
  rm -f "$data"/*s2.BIN
  (cd "$data" && /usr/bin/time -f "%e %M" -o "$work/time" "${quiet[@]}" "${run[@]}" \
    >"$work/console") || die "$name failed"
  (($(wc -l <"$work/console") == 6 * count)) || die "$name did not print six lines a file"
  local sum
  sum=$(cd "$data" && cat "${outputs[@]:0:count}" | md5sum) || die "$name left outputs out"
  [[ -n ${expected_sum[$count]:-} ]] || expected_sum[$count]=$sum
  [[ $sum == "${expected_sum[$count]}" ]] || die "$name wrote other outputs than the tool"
  peak[$name,$count]=$(awk '{ print $2 }' "$work/time")

  # Wall time with the outputs in place: hyperfine's median, else the best of a few runs.
  # Hyperfine takes the command as one text of blank-separated words, in one argument.
  local line="${quiet[*]} ${run[*]}"
  if [[ -n $hyperfine ]] && ((${#line} < 120000)) && ! any_blank "${quiet[@]}" "${run[@]}"; then
    (cd "$data" && "$hyperfine" -N --style none --warmup 1 --runs "$timed_runs" \
      --export-csv "$work/hyperfine.csv" "$line" >/dev/null 2>"$work/hyperfine.log") ||
      die "hyperfine failed: $(<"$work/hyperfine.log")"
    wall[$name,$count]=$(tail -n 1 "$work/hyperfine.csv" | awk -F, '{ print $(NF - 4) }')
  else
    local best=0 took start attempt
    for ((attempt = 0; attempt < timed_runs; ++attempt)); do
      start=${EPOCHREALTIME//[!0-9]/}
      (cd "$data" && "${quiet[@]}" "${run[@]}" >/dev/null)
      took=$((${EPOCHREALTIME//[!0-9]/} - start))
      if ((best == 0 || took < best)); then best=$took; fi
    done
    wall[$name,$count]=$(awk -v us="$best" 'BEGIN { printf "%.6f", us / 1e6 }')
  fi

  calls[$name,$count]=$(count_calls "${run[@]}")
}

# True when a word holds a blank.
any_blank() {
  local word
  for word in "$@"; do [[ $word != *[[:space:]]* ]] || return 0; done
  return 1
}

# Prints the number of system calls of one run, start-up included: counted by perf where its
# system-call tracepoint can be read (no slowdown), else by strace (much slower here).
count_calls() {
  if [[ -n $perf ]]; then
    (cd "$data" && "${quiet[@]}" "$perf" stat -x, -e raw_syscalls:sys_enter -o "$work/calls" \
      "$@" >/dev/null) || die "perf stat failed"
    awk -F, '$3 == "raw_syscalls:sys_enter" { print $1 }' "$work/calls"
  else
    (cd "$data" && "${quiet[@]}" "$strace" -f -c -o "$work/calls" "$@" >/dev/null) ||
      die "strace failed"
    awk '$NF == "total" { print $4 }' "$work/calls"
  fi
}

# Prints the table of one program, then the growth from the smaller batch to the larger one
# and the comparisons with the references.
report() {
  local program=$1 input_size=$2 output_size=$3 small=${sizes[0]} large=${sizes[-1]}
  echo
  echo "$program: $input_size-byte inputs, $output_size-byte outputs, one invocation per batch"
  printf '%-14s %7s %9s %9s %10s %11s\n' subject files "wall s" "us/file" "peak KiB" "calls/file"
  local name count
  for name in "${subjects[@]}"; do
    for count in "${sizes[@]}"; do
      awk -v name="$name" -v count="$count" -v wall="${wall[$name,$count]}" \
        -v peak="${peak[$name,$count]}" -v calls="${calls[$name,$count]}" 'BEGIN {
          printf "%-14s %7d %9.3f %9.1f %10d %11.2f\n", name, count, wall,
                 wall * 1e6 / count, peak, calls / count }'
    done
  done
  echo "growth from $small to $large files (time goal: linear, x$((large / small)); memory goal: flat, x1):"
  for name in "${subjects[@]}"; do
    awk -v name="$name" -v t0="${wall[$name,$small]}" -v t1="${wall[$name,$large]}" \
      -v m0="${peak[$name,$small]}" -v m1="${peak[$name,$large]}" \
      -v c0="${calls[$name,$small]}" -v c1="${calls[$name,$large]}" -v n0="$small" -v n1="$large" \
      'BEGIN { printf "  %-14s time x%.2f   memory x%.2f   calls per added file %.2f\n",
               name, t1 / t0, m1 / m0, (c1 - c0) / (n1 - n0) }'
  done
  awk -v tool="${wall[shrinker,$large]}" -v c="${wall[C reference,$large]}" \
    -v numpy="${wall[NumPy script,$large]}" -v large="$large" 'BEGIN {
      printf "at %d files: shrinker / C reference time %.2f (goal <= 1.30); ", large, tool / c
      printf "NumPy script / shrinker time %.1f (goal >= 5)\n", numpy / tool }'
}

# Neither display nor terminal: a session of its own and a bare environment.
quiet=("$(command -v setsid)" --wait env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8)
perf=$(command -v perf || true)
if [[ -n $perf ]] && ! "$perf" stat -e raw_syscalls:sys_enter -o /dev/null true 2>/dev/null; then
  perf=''
fi
[[ -n $perf ]] || require_tools strace
strace=$(command -v strace || true)
timer="best of $timed_runs runs" counter="strace -f -c"
[[ -z $hyperfine ]] || timer="hyperfine, median of $timed_runs runs"
[[ -z $perf ]] || counter="perf stat"
echo "wall time: $timer; peak memory: /usr/bin/time; system calls: $counter"
subjects=(shrinker "C reference" "NumPy script")
# program, rows, columns, replaced byte, replacement, odd rows and columns only, output size
for build_case in "160x120 120 160 255 37 1 4800" "70x90 90 70 9 83 0 6300"; do
  read -r variant rows columns replaced replacement odd_only output_size <<<"$build_case"
  parameters=("$rows" "$columns" "$replaced" "$replacement" "$odd_only")
  program="$build/programs/shrinker-$variant"
  [[ -x $program ]] || die "no program at $program: build it first"
  input_size=$((rows * columns))
  rm -f "$data"/*
  head -c $((input_size * sizes[-1])) /dev/urandom |
    split -b "$input_size" -d -a 5 --additional-suffix=.bin - "$data/"
  inputs=() outputs=()
  for ((n = 0; n < sizes[-1]; ++n)); do
    printf -v name '%05d' "$n"
    inputs+=("$name.bin") outputs+=("${name}s2.BIN")
  done
  declare -A expected_sum=()
  for count in "${sizes[@]}"; do
    measure shrinker "$count" "$program"
    measure "C reference" "$count" "$work/reference" "${parameters[@]}"
    measure "NumPy script" "$count" /usr/bin/python3 "$here/reference.py" "${parameters[@]}"
  done
  report "shrinker-$variant" "$input_size" "$output_size"
done
