# Shared by the shell scripts that use the built program on a real X server (Xvfb), as a person
# would, through X input events: the installation tests and scripts/kill-during-saves (the
# end-to-end scenarios are driver.py's). Source it from a bash script running with
# "set -euo pipefail"; it makes a work folder and a display of its own and removes both when the
# script ends.
#
#   work           a fresh folder, removed at the end
#   step           the step under way, named in a failure
#   fail MESSAGE   reports the failure (with the program's output) and ends the script
#   start_xvfb     starts Xvfb and exports DISPLAY
#   end_at_exit PID   ends a helper the script started (a window manager, a bus, a compositor)
#                  when the script ends, before the display
#   start_program PROGRAM [ARG...]
#                  starts the program (output to $work/app.log), waits for its window "phone
#                  list" and sets app_pid and window
#   click_control NAME   clicks the control of that name in the form (app/TForm1.form)
#   type_entry TEXT, click_add, click_delete
#   answer_box CAPTION KEY   waits for the message box of that caption, presses the key in it
#                  and waits until the box has gone
#   expect_list LINE..., expect_unchanged_list LINE...   on the list file $list
#   close_program EXPECTED-EXIT-CODE   closes $window through its close message
#   request_close  sends $window its close message (which the program may answer with a box)
#   expect_ended EXPECTED-EXIT-CODE   waits until the program has ended with that code

work=$(mktemp -d)
xvfb_pid=
app_pid=
helper_pids=()
cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if ((${#helper_pids[@]})); then kill "${helper_pids[@]}" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

end_at_exit() { helper_pids+=("$1"); }

step="start-up"
fail() {
  echo "FAIL at \"$step\": $*" >&2
  if [[ -s $work/app.log ]]; then echo "--- program output:" >&2; cat "$work/app.log" >&2; fi
  exit 1
}

# A display of our own: Xvfb picks a free display number and writes it to fd 3 once it accepts
# clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}

start_program() {
  QT_QPA_PLATFORM=xcb "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^phone list$' | head -n1) ||
    fail "the window \"phone list\" did not appear"
}

# Clicks a control by its name in the form (driver.py centre says where it is).
click_control() {
  local point
  point=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/driver.py" centre "$1") || fail "no control $1"
  # shellcheck disable=SC2086 # the point is "X Y"
  xdotool mousemove --window "$window" $point click 1
}
click_add() { click_control Button3; }
click_delete() { click_control Button4; }
type_entry() {
  click_control Edit1
  xdotool key ctrl+a
  xdotool type --delay 15 "$1"
}

answer_box() {
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) ||
    fail "no box \"$1\" appeared"
  xdotool windowfocus --sync "$box" key "$2"
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
    sleep 0.1
  done
  fail "the box \"$1\" did not close on $2"
}

alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program has ended"; }

# $work/expected: the given lines, each ended by CR LF; listed_wrong: the failure for $list.
write_expected() {
  : >"$work/expected"
  local line
  for line in "$@"; do printf '%s\r\n' "$line" >>"$work/expected"; done
}
listed_wrong() {
  fail "the list file holds $(od -An -c "$list" | tr -s ' '), expected $(od -An -c "$work/expected" | tr -s ' ')"
}

# Waits until the list file holds exactly the given lines. The program replaces the file in one
# step, so every look sees either the old or the new contents.
expect_list() {
  write_expected "$@"
  for _ in $(seq 50); do
    cmp -s "$work/expected" "$list" && return 0
    sleep 0.1
  done
  listed_wrong
}

# Right after an event that shows a step that must not write was handled (its box gone, say):
# the program runs and the file is as it was.
expect_unchanged_list() {
  alive
  write_expected "$@"
  cmp -s "$work/expected" "$list" || listed_wrong
}

request_close() {
  "$close_window" "$window" || fail "could not send the window its close message"
}

# Waits up to ten seconds for the process to end, and sets ended_status to its exit code.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the program did not end"
  ended_status=0
  wait "$1" || ended_status=$?
}

expect_ended() {
  wait_for_end "$app_pid"
  app_pid=
  [[ $ended_status -eq $1 ]] || fail "the program ended with exit code $ended_status, expected $1"
}

close_program() {
  request_close
  expect_ended "$1"
}
