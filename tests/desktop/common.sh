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

# --- Under a virtual X display. The caller sets `work` (a scratch directory) and
# `program_pid` (the program under test, once started) and may set `wait_seconds`.

# Prints the windows on the display and what the program wrote, then fails the test.
fail() {
  echo "FAILED: $*"
  echo "--- windows on the display:"
  xdotool search --name . 2>/dev/null | while read -r window; do
    echo "$window $(xdotool getwindowname "$window" 2>/dev/null)"
  done
  echo "--- program stdout:"; cat "$work/stdout" 2>/dev/null
  echo "--- program stderr:"; cat "$work/stderr" 2>/dev/null
  echo "--- Xvfb log:"; cat "$work/xvfb.log" 2>/dev/null
  exit 1
}

# Starts Xvfb, which picks a free display itself and writes its number once it accepts
# connections; exports DISPLAY and sets xvfb_pid.
start_xvfb() {
  local deadline
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  deadline=$(deadline_in "${wait_seconds:-30}")
  until [[ $(<"$work/display") =~ ^[0-9]+$ ]]; do
    is_running "$xvfb_pid" || fail "Xvfb did not start"
    before "$deadline" || fail "Xvfb reported no display within ${wait_seconds:-30} s"
    sleep 0.05
  done
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}

# Polls for a mapped window whose name, as window managers show it (_NET_WM_NAME where it is
# set), is exactly `name`, while the program runs, for at most $wait_seconds s; prints its id.
wait_for_window() {
  local name=$1 deadline window
  deadline=$(deadline_in "${wait_seconds:-30}")
  while before "$deadline"; do
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$name" ]] &&
        { echo "$window"; return 0; }
    done
    is_running "$program_pid" || return 1
    sleep 0.1
  done
  return 1
}

# Presses `key` (Return by default) in `window`, once a second, until the dialog program
# showing it has ended. The key goes only to a program that still runs: until it has ended,
# the tool shows no other box that the key could reach.
press_until_closed() {
  local window=$1 key=${2:-Return} dialog_pid deadline next_press=0
  dialog_pid=$(xdotool getwindowpid "$window") || return 1
  deadline=$(deadline_in "${wait_seconds:-30}")
  while is_running "$dialog_pid"; do
    before "$deadline" || return 1
    if (($(now_us) >= next_press)); then
      xdotool key "$key" || return 1
      next_press=$(deadline_in 1)
    fi
    sleep 0.05
  done
}

# Waits for the box named `name`, focuses it and presses `key` until it has gone.
answer_box() {
  local name=$1 key=${2:-Return} box
  box=$(wait_for_window "$name") || fail "no box titled \"$name\" while the program ran"
  xdotool windowfocus --sync "$box" || fail "could not focus the box \"$name\""
  press_until_closed "$box" "$key" || fail "the box \"$name\" was not answered"
}

# Waits for the program to end; sets `status` to its exit status and clears program_pid.
wait_for_program_end() {
  local deadline
  deadline=$(deadline_in "${wait_seconds:-30}")
  while is_running "$program_pid"; do
    before "$deadline" || fail "the program did not end within ${wait_seconds:-30} s"
    sleep 0.05
  done
  wait "$program_pid"
  status=$?
  program_pid=''
}
