#!/bin/bash
# Desktop test: started with no arguments under a virtual X display, the program shows the real
# zenity file chooser; a path typed into it is converted and the completion box ends the run.
# Usage: file_dialog_under_xvfb.sh PROGRAM INPUT_SIZE INPUT_BYTE OUTPUT_SIZE OUTPUT_BYTE
#        (bytes in octal: every input byte is INPUT_BYTE, every output byte must be OUTPUT_BYTE)
set -u
# shellcheck source=SCRIPTDIR/common.sh
source "$(dirname "$0")/common.sh"

program=$1 input_size=$2 input_byte=$3 output_size=$4 output_byte=$5
wait_seconds=30

require_tools Xvfb zenity xdotool setsid
[[ -x $program ]] || { echo "FAILED: no program at $program"; exit 1; }

work=$(mktemp -d)
xvfb_pid='' program_pid=''
clean_up() {
  [[ -n $program_pid ]] && kill -KILL -- "-$program_pid" "$program_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM HUP

show_state() {
  echo "--- windows on the display:"
  xdotool search --name . 2>/dev/null | while read -r window; do
    echo "$window $(xdotool getwindowname "$window" 2>/dev/null)"
  done
  echo "--- program stdout:"; cat "$work/stdout" 2>/dev/null
  echo "--- program stderr:"; cat "$work/stderr" 2>/dev/null
  echo "--- Xvfb log:"; cat "$work/xvfb.log" 2>/dev/null
}
fail() {
  echo "FAILED: $*"
  show_state
  exit 1
}

# Polls for a mapped window named exactly `name` while the program runs, for at most
# $wait_seconds s; prints its id.
wait_for_window() {
  local name=$1 deadline window
  deadline=$(deadline_in "$wait_seconds")
  while before "$deadline"; do
    window=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    [[ -n $window ]] && { echo "$window"; return 0; }
    is_running "$program_pid" || return 1
    sleep 0.1
  done
  return 1
}

# Presses Return in `window`, once a second, until the dialog program showing it has ended.
# Return goes only to a program that still runs: until it has ended, the tool shows no other
# box that a Return could dismiss.
press_return_until_closed() {
  local dialog_pid deadline next_return=0
  dialog_pid=$(xdotool getwindowpid "$1") || return 1
  deadline=$(deadline_in "$wait_seconds")
  while is_running "$dialog_pid"; do
    before "$deadline" || return 1
    if (($(now_us) >= next_return)); then
      xdotool key Return || return 1
      next_return=$(deadline_in 1)
    fi
    sleep 0.05
  done
}

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$(deadline_in "$wait_seconds")
until [[ $(<"$work/display") =~ ^[0-9]+$ ]]; do
  is_running "$xvfb_pid" || fail "Xvfb did not start"
  before "$deadline" || fail "Xvfb reported no display within $wait_seconds s"
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

mkdir "$work/home" "$work/images"
input="$work/images/img.bin"
output="$work/images/imgs2.BIN"
write_uniform_file "$input" "$input_size" "$input_byte"

# In a session of its own (no controlling terminal), with a bare desktop environment.
(cd "$work" && exec env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin HOME="$work/home" \
  LANG=C.UTF-8 setsid "$program" </dev/null >"$work/stdout" 2>"$work/stderr") &
program_pid=$!

chooser=$(wait_for_window "TAVROK SHRINKER - Select Image") ||
  fail "no file chooser titled \"TAVROK SHRINKER - Select Image\" while the program ran"
xdotool windowfocus --sync "$chooser" || fail "could not focus the file chooser"
# Ctrl+L opens the chooser's location entry, which takes the whole path. (A bare "/" does the
# same once the chooser is ready, but goes into the file list's search while it is starting.)
xdotool key ctrl+l || fail "could not press Ctrl+L in the file chooser"
xdotool type --delay 10 -- "$input" || fail "could not type into the file chooser"
# The first Return may only take the entry's completion; the chooser then takes another.
press_return_until_closed "$chooser" || fail "the file chooser did not take the path"

box=$(wait_for_window "CONVERSION COMPLETE") ||
  fail "no box titled \"CONVERSION COMPLETE\" while the program ran"
xdotool windowfocus --sync "$box" || fail "could not focus the completion box"
press_return_until_closed "$box" || fail "the completion box was not dismissed"

deadline=$(deadline_in "$wait_seconds")
while is_running "$program_pid"; do
  before "$deadline" || fail "the program did not end within $wait_seconds s of the box"
  sleep 0.05
done
wait "$program_pid"
status=$?
program_pid=''

((status == 0)) || fail "exit status $status, expected 0"
cmp -s "$work/stdout" <(conversion_lines "$output") ||
  fail "stdout is not the six lines of the conversion into $output"
[[ ! -s $work/stderr ]] || fail "the program wrote to stderr"
is_uniform_file "$output" "$output_size" "$output_byte" ||
  fail "$output does not hold $output_size bytes of octal $output_byte" \
    "($(stat -c %s "$output" 2>/dev/null || echo no) bytes)"
echo "PASSED: the file chosen in zenity was converted into $output"
