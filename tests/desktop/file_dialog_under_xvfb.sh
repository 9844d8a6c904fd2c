#!/bin/bash
# Desktop test: started with no arguments under a virtual X display, the program shows the file
# chooser of the real zenity, or of the real kdialog in a KDE session; a path typed into it is
# converted and the completion box ends the run. With kdialog the chosen name also holds a "|",
# so that the walk gives a second, missing path, whose "NOT FOUND" box must show its markup
# characters literally (read back from a screenshot); and a second run's error box is answered
# No. Every run ends with status 0.
# Usage: file_dialog_under_xvfb.sh PROGRAM zenity|kdialog INPUT_SIZE INPUT_BYTE OUTPUT_SIZE
#        OUTPUT_BYTE (bytes in octal: every input byte is INPUT_BYTE, every output byte must be
#        OUTPUT_BYTE)
set -u
# shellcheck source=SCRIPTDIR/common.sh
source "$(dirname "$0")/common.sh"

program=$1 dialog=$2 input_size=$3 input_byte=$4 output_size=$5 output_byte=$6
wait_seconds=30

case $dialog in
  zenity) require_tools Xvfb zenity xdotool setsid; suffix='' session=() ;;
  # kdialog adds " — KDialog" to its window names.
  kdialog) require_tools Xvfb kdialog xdotool setsid import tesseract
    suffix=' — KDialog' session=(KDE_FULL_SESSION=true) ;;
  *) echo "FAILED: unknown dialog program $dialog"; exit 1 ;;
esac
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

start_xvfb
mkdir "$work/home" "$work/images" "$work/runtime"
chmod 0700 "$work/runtime"

# Starts the program with `args` from $work, in a session of its own (no controlling
# terminal), with a bare desktop environment.
start_program() {
  (cd "$work" && exec env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 "${session[@]}" setsid "$program" "$@" \
    </dev/null >"$work/stdout" 2>"$work/stderr") &
  program_pid=$!
}

# Whether the window `window` shows `text`, read back with OCR from an enlarged screenshot;
# blanks are left out on both sides, as OCR places them loosely.
window_shows() {
  local window=$1 text=$2 seen
  import -window "$window" -resize 300% "$work/shot.png" 2>/dev/null || return 1
  seen=$(tesseract "$work/shot.png" - 2>/dev/null) || return 1
  [[ ${seen//[[:space:]]/} == *"${text//[[:space:]]/}"* ]] || {
    echo "--- OCR read: $seen"
    return 1
  }
}

if [[ $dialog == zenity ]]; then
  input="$work/images/img.bin"
  chosen=$input
  expected_stdout=$(conversion_lines "$work/images/imgs2.BIN"; echo .)
else
  # The chosen file: "b>z.bin" in the folder "img.bin|x<b>y<". The walk cuts its path at the
  # "|" into img.bin, converted, and x<b>y</b>z.bin, a relative path missing in $work.
  input="$work/images/img.bin"
  mkdir "$work/images/img.bin|x<b>y<"
  chosen="$work/images/img.bin|x<b>y</b>z.bin"
  : >"$chosen"
  expected_stdout=$(conversion_lines "$work/images/imgs2.BIN"; echo; echo .)
fi
output="$work/images/imgs2.BIN"
write_uniform_file "$input" "$input_size" "$input_byte"

start_program
chooser=$(wait_for_window "TAVROK SHRINKER - Select Image$suffix") ||
  fail "no file chooser titled \"TAVROK SHRINKER - Select Image$suffix\" while the program ran"
xdotool windowfocus --sync "$chooser" || fail "could not focus the file chooser"
if [[ $dialog == zenity ]]; then
  # Ctrl+L opens the chooser's location entry, which takes the whole path. (A bare "/" does the
  # same once the chooser is ready, but goes into the file list's search while it is starting.)
  xdotool key ctrl+l || fail "could not press Ctrl+L in the file chooser"
fi
# kdialog's chooser starts with the focus in its file name entry, which takes a whole path.
xdotool type --delay 10 -- "$chosen" || fail "could not type into the file chooser"
# The first Return may only take the entry's completion; the chooser then takes another.
press_until_closed "$chooser" || fail "the file chooser did not take the path"

if [[ $dialog == kdialog ]]; then
  box=$(wait_for_window "NOT FOUND$suffix") || fail "no NOT FOUND box while the program ran"
  window_shows "$box" "x<b>y</b>z.bin NOT FOUND!" ||
    fail "the NOT FOUND box does not show \"x<b>y</b>z.bin NOT FOUND!\" literally"
  answer_box "NOT FOUND$suffix"
fi
answer_box "CONVERSION COMPLETE$suffix"
wait_for_program_end

((status == 0)) || fail "exit status $status, expected 0"
cmp -s "$work/stdout" <(echo -n "${expected_stdout%.}") ||
  fail "stdout is not the lines of the conversion into $output"
[[ ! -s $work/stderr ]] || fail "the program wrote to stderr"
is_uniform_file "$output" "$output_size" "$output_byte" ||
  fail "$output does not hold $output_size bytes of octal $output_byte" \
    "($(stat -c %s "$output" 2>/dev/null || echo no) bytes)"

if [[ $dialog == kdialog ]]; then
  # An output that cannot be opened (a directory, even for root) brings the error box; No ends
  # the run.
  rm "$output"
  mkdir "$output"
  start_program "$input"
  answer_box "Unhandled Error #64 - $(basename "$program")$suffix" alt+n
  wait_for_program_end
  ((status == 0)) || fail "exit status $status after No, expected 0"
  [[ ! -s $work/stdout && ! -s $work/stderr ]] || fail "the run went on after No"
fi
echo "PASSED: the file chosen in $dialog was converted into $output"
