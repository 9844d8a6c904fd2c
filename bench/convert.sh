#!/bin/bash
# Benchmark: each program beside a minimal C program (reference.c, the floor of 13 system
# calls a file) and a NumPy script (reference.py) doing the same conversion, all in one run:
# batches of 1,000 and 10,000 full-size inputs in one invocation each, and a one-file run
# repeated many times, start-up included.
# Usage: bench/convert.sh [BUILD_DIR]  (default build/release; compiles only reference.c)
set -eu -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
source "$here/common.sh"

build=$(realpath "${1:-build/release}")
sizes=(1000 10000)
batch_runs=11 one_file_rounds=5 one_file_runs=80
require_tools cc setsid hyperfine /usr/bin/time /usr/bin/python3
/usr/bin/python3 -c 'import numpy' 2>/dev/null || die "/usr/bin/python3 has no numpy"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -Wall -Wextra -Werror -o "$work/reference" "$here/reference.c"
data="$work/images"
mkdir "$data"

# Neither display nor terminal: a session of its own and a bare environment. The timer runs
# inside it, so that the wrappers' own start-up is not timed.
quiet=("$(command -v setsid)" --wait env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8)
perf=$(command -v perf || true)
if [[ -n $perf ]] && ! "$perf" stat -e raw_syscalls:sys_enter -o /dev/null true 2>/dev/null; then
  perf=''
fi
[[ -n $perf ]] || require_tools strace
strace=$(command -v strace || true)

declare -A wall peak calls one_file

# Prints hyperfine's median wall time in seconds of `runs` runs (after a few warm-ups) of the
# command given as the words after `runs`, in the image directory. Hyperfine takes the
# command as one text of blank-separated words.
median_wall() {
  local runs=$1
  local line="${*:2}"
  ! any_blank "${@:2}" || die "a word of the command holds a blank"
  (cd "$data" && "${quiet[@]}" "$(command -v hyperfine)" -N --style none \
    --warmup $((runs / 10 + 1)) --runs "$runs" --export-csv "$work/hyperfine.csv" "$line" \
    >/dev/null 2>"$work/hyperfine.log") || die "hyperfine failed: $(<"$work/hyperfine.log")"
  tail -n 1 "$work/hyperfine.csv" | awk -F, '{ print $(NF - 4) }'
}

# Runs the command (the words after `name` and `count`) on the first `count` inputs in the
# image directory, and records its median wall time, peak memory and system calls.
measure() {
  local name=$1 count=$2
  local -a run=("${@:3}" "${inputs[@]:0:count}")

  # Peak memory, and a check that the work was done: six lines a file, outputs as the tool's.
  rm -f "$data"/*s2.BIN
  (cd "$data" && "${quiet[@]}" /usr/bin/time -f "%e %M" -o "$work/time" "${run[@]}" \
    >"$work/console") || die "$name failed"
  (($(wc -l <"$work/console") == 6 * count)) || die "$name did not print six lines a file"
  local sum
  sum=$(cd "$data" && cat "${outputs[@]:0:count}" | md5sum) || die "$name left outputs out"
  [[ -n ${expected_sum[$count]:-} ]] || expected_sum[$count]=$sum
  [[ $sum == "${expected_sum[$count]}" ]] || die "$name wrote other outputs than the tool"
  peak[$name,$count]=$(awk '{ print $2 }' "$work/time")

  wall[$name,$count]=$(median_wall "$batch_runs" "${run[@]}")
  calls[$name,$count]=$(count_calls "${run[@]}")
}

# Prints the median of the numbers given as words.
median_of() {
  printf '%s\n' "$@" | sort -g | awk '{ value[NR] = $1 }
    END { print NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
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

# Prints the table of one program, the growth from the smaller batch to the larger one, and
# the comparisons with the references.
report() {
  local program=$1 input_size=$2 output_size=$3 small=${sizes[0]} large=${sizes[-1]}
  echo
  echo "$program: $input_size-byte inputs, $output_size-byte outputs, one invocation per batch"
  printf '%-14s %7s %9s %9s %10s %11s\n' subject files "median s" "us/file" "peak KiB" "calls/file"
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
  printf 'one-file run: shrinker %.0f us, C reference %.0f us\n' \
    "$(awk -v s="${one_file[shrinker]}" 'BEGIN { print s * 1e6 }')" \
    "$(awk -v s="${one_file[C reference]}" 'BEGIN { print s * 1e6 }')"
  awk -v tool="${wall[shrinker,$large]}" -v c="${wall[C reference,$large]}" \
    -v numpy="${wall[NumPy script,$large]}" -v large="$large" \
    -v tool1="${one_file[shrinker]}" -v c1="${one_file[C reference]}" \
    -v ct="${calls[shrinker,$large]}" -v cs="${calls[shrinker,$small]}" \
    -v rt="${calls[C reference,$large]}" -v rs="${calls[C reference,$small]}" \
    -v n0="$small" -v n1="$large" 'BEGIN {
      printf "system calls per converted file: shrinker %.2f, C reference %.2f (goal 13.0)\n",
             (ct - cs) / (n1 - n0), (rt - rs) / (n1 - n0)
      printf "shrinker / C reference: %d-file batch %.2f (goal <= 1.15), one-file run %.2f (goal <= 1.30)\n",
             large, tool / c, tool1 / c1
      printf "NumPy script / shrinker at %d files: %.1f times slower\n", large, numpy / tool }'
}

echo "wall time: hyperfine median ($batch_runs runs a batch; a one-file run: median of" \
  "$one_file_rounds alternating rounds of $one_file_runs)"
counter="strace -f -c"
[[ -z $perf ]] || counter="perf stat"
echo "peak memory: /usr/bin/time; system calls: $counter"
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
  # The one-file runs alternate between the two in rounds, so that a change in the machine's
  # load during the run weighs on both alike; each figure is the median of the rounds.
  tool_rounds=() reference_rounds=()
  for ((round = 0; round < one_file_rounds; ++round)); do
    tool_rounds+=("$(median_wall "$one_file_runs" "$program" "${inputs[0]}")")
    reference_rounds+=("$(median_wall "$one_file_runs" "$work/reference" "${parameters[@]}" \
      "${inputs[0]}")")
  done
  one_file[shrinker]=$(median_of "${tool_rounds[@]}")
  one_file[C reference]=$(median_of "${reference_rounds[@]}")
  report "shrinker-$variant" "$input_size" "$output_size"
done
