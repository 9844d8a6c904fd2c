#!/bin/bash
# System-call test: one full-size conversion, with neither display nor terminal, reads its
# input in one call, writes its output in one call and each console line in one call.
# Usage: syscall_count.sh PROGRAM INPUT_SIZE INPUT_BYTE OUTPUT_SIZE OUTPUT_BYTE
#        (bytes in octal: every input byte is INPUT_BYTE, every output byte must be OUTPUT_BYTE)
set -u
# shellcheck source=SCRIPTDIR/common.sh
source "$(dirname "$0")/common.sh"

program=$1 input_size=$2 input_byte=$3 output_size=$4 output_byte=$5

require_tools strace setsid
[[ -x $program ]] || { echo "FAILED: no program at $program"; exit 1; }
strace=$(command -v strace) setsid=$(command -v setsid)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input="$work/img.bin"
output="$work/imgs2.BIN"
console="$work/console.txt"
trace="$work/trace.txt"
write_uniform_file "$input" "$input_size" "$input_byte"

fail() {
  echo "FAILED: $*"
  echo "--- calls on the input, the output and the console:"
  grep -F -e "<$input>" -e "<$output>" -e "<$console>" "$trace" | head -n 40
  exit 1
}

# Every call that moves bytes through a descriptor; -y names each descriptor's file, so that
# the calls can be told apart by file. The leak checker of the sanitizer build cannot run
# under a tracer, so it is turned off; it changes no call on these files.
byte_calls=read,write,pread64,pwrite64,readv,writev,preadv,pwritev,preadv2,pwritev2
byte_calls+=,sendfile,splice,copy_file_range
(cd "$work" && exec env -i PATH=/nonexistent HOME="$work" LANG=C.UTF-8 \
  ASAN_OPTIONS=detect_leaks=0 "$setsid" --wait "$strace" -f -qq -y -o "$trace" \
  -e trace="$byte_calls" "$program" "$input" </dev/null >"$console" 2>"$work/stderr")
status=$?
((status == 0)) || fail "exit status $status, expected 0; stderr: $(<"$work/stderr")"
cmp -s "$console" <(conversion_lines "$output") || fail "the console lines differ"
is_uniform_file "$output" "$output_size" "$output_byte" || fail "the output is wrong"

# Prints "KIND RESULT" for every traced call on `path`: KIND is read or write, RESULT the
# call's return value. A call split by another process's call is joined again.
calls_on() {
  awk -v path="$1" '
    function kind(name) { return name ~ /write|sendfile|splice|copy_file_range/ ? "write" : "read" }
    / resumed>/ {
      pid = $1
      if (pid in pending) { n = split($0, parts, " = "); print pending[pid], parts[n] + 0 }
      delete pending[pid]
      next
    }
    {
      pid = $1
      call = substr($0, length(pid) + 2)
      name = substr(call, 1, index(call, "(") - 1)
      if (index(call, "<" path ">") == 0) next
      if (call ~ /<unfinished \.\.\.>$/) { pending[pid] = kind(name); next }
      n = split(call, parts, " = ")
      print kind(name), parts[n] + 0
    }' "$trace"
}

input_calls=$(calls_on "$input")
output_calls=$(calls_on "$output")
console_calls=$(calls_on "$console")
[[ $input_calls == "read $input_size" ]] ||
  fail "expected one read of $input_size bytes from the input and no other call, got:" \
    "$(echo "$input_calls" | sort | uniq -c | tr '\n' ';')"
[[ $output_calls == "write $output_size" ]] ||
  fail "expected one write of $output_size bytes to the output and no other call, got:" \
    "$(echo "$output_calls" | sort | uniq -c | tr '\n' ';')"
expected_console=$(printf 'write %s\n' 1 10 $((${#output} + 1)) 1 20 21)
[[ $console_calls == "$expected_console" ]] ||
  fail "expected six writes to the console, one per line, got:" \
    "$(echo "$console_calls" | tr '\n' ';')"
echo "PASSED: one read of the input, one write of the output, one write per console line"
