#!/bin/bash
# Benchmark: each program converts 1,000 and then 10,000 full-size inputs in one invocation,
# beside a minimal C program (reference.c) and a NumPy script (reference.py) doing the same.
# Usage: bench/convert.sh [BUILD_DIR]  (default build/release; compiles only reference.c)
set -eu -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

build=$(realpath "${1:-build/release}")
sizes=(1000 10000)
timed_runs=3
require_tools cc strace setsid /usr/bin/time /usr/bin/python3
/usr/bin/python3 -c 'import numpy' 2>/dev/null || die "/usr/bin/python3 has no numpy"
hyperfine=$(command -v hyperfine || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -Wall -Wextra -Werror -o "$work/reference" "$here/reference.c"
data="$work/images"
mkdir "$data"

declare -A wall peak calls

# Runs `subject` (a command of words) on the first `count` inputs in the image directory, with
# neither display nor terminal, and records its wall time, peak memory and system calls.
measure() {
  local name=$1 count=$2 subject=$3
  local -a command files
  read -r -a command <<<"$subject"
  files=("${inputs[@]:0:count}")
  command=("$(command -v setsid)" --wait "${quiet_env[@]}" "${command[@]}" "${files[@]}")

  # Peak memory, and a check that the work was done: six lines a file, outputs as the tool's.
  rm -f "$data"/*s2.BIN
  (cd "$data" && /usr/bin/time -f "%e %M" -o "$work/time" "${command[@]}" >"$work/console")
  (($(wc -l <"$work/console") == 6 * count)) || die "$name did not print six lines a file"
  local sum
  sum=$(cd "$data" && cat "${outputs[@]:0:count}" | md5sum)
  [[ -z ${expected_sum[$count]:-} ]] && expected_sum[$count]=$sum
  [[ $sum == "${expected_sum[$count]}" ]] || die "$name wrote other outputs than the tool"
  peak[$name,$count]=$(awk '{ print $2 }' "$work/time")

  # Wall time with the outputs in place: hyperfine's median, else the best of a few runs.
  local line
  line="${command[*]}"
  if [[ -n $hyperfine ]] && ((${#line} < 120000)); then
    (cd "$data" && "$hyperfine" -N --style none --output=null --warmup 1 --runs "$timed_runs" \
      --export-csv "$work/hyperfine.csv" "$line" >/dev/null)
    wall[$name,$count]=$(tail -n 1 "$work/hyperfine.csv" | awk -F, '{ print $(NF - 4) }')
  else
    local best='' run
    for ((run = 0; run < timed_runs; ++run)); do
      run=$run
      local start=${EPOCHREALTIME//[!0-9]/}
      (cd "$data" && "${command[@]}" >/dev/null)
      local took=$((${EPOCHREALTIME//[!0-9]/} - start))
      [[ -z $best ]] || ((took < best)) && best=$took
    done
    wall[$name,$count]=$(awk -v us="$best" 'BEGIN { printf "%.6f", us / 1e6 }')
  fi

  # Every system call of the run, start-up included.
  (cd "$data" && "${command[0]}" --wait "${quiet_env[@]}" "$(command -v strace)" -f -c \
    -o "$work/strace" "${command[@]:$((2 + ${#quiet_env[@]}))}" >/dev/null)
  calls[$name,$count]=$(awk '$NF == "total" { print $4 }' "$work/strace")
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

quiet_env=(env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8)
subjects=(shrinker "C reference" "NumPy script")
# program, rows, columns, replaced byte, replacement, odd rows and columns only, output size
for parameters in "160x120 120 160 255 37 1 4800" "70x90 90 70 9 83 0 6300"; do
  read -r variant rows columns replaced replacement odd_only output_size <<<"$parameters"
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
    measure "C reference" "$count" \
      "$work/reference $rows $columns $replaced $replacement $odd_only"
    measure "NumPy script" "$count" \
      "/usr/bin/python3 $here/reference.py $rows $columns $replaced $replacement $odd_only"
  done
  report "shrinker-$variant" "$input_size" "$output_size"
done
