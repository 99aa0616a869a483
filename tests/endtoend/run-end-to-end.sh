#!/usr/bin/env bash
# The end-to-end test: starts the built phone list program on a real X server (Xvfb) and uses
# it as a person would, through X input events: it types entries, clicks the buttons and the
# list, answers the error box and closes the window. After each step it checks the list file.
#
# Usage: run-end-to-end.sh PHONELIST CLOSE-WINDOW
set -euo pipefail

phonelist=$1
close_window=$2

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step="start-up"
fail() {
  echo "FAIL at \"$step\": $*" >&2
  if [[ -s $work/app.log ]]; then echo "--- program output:" >&2; cat "$work/app.log" >&2; fi
  exit 1
}

# A display of our own: Xvfb picks a free display number and writes it to fd 3 once it accepts
# clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

# Drive C: of a fresh installation, prepared as the run command does: the program names the
# list's folder (without needing a display), and the folder is made. A list from an earlier run.
export PHONELIST_DRIVE_C=$work/c
step="list folder"
folder=$(env -u DISPLAY "$phonelist" --list-folder) || fail "--list-folder failed"
[[ $folder == "$work/c/tolmar" ]] || fail "--list-folder printed \"$folder\""
mkdir -p "$folder"
list=$folder/ruvo.dat
step="start-up"
printf 'Zed 1\r\n' >"$list"

QT_QPA_PLATFORM=xcb "$phonelist" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^phone list$' | head -n1) ||
  fail "the window \"phone list\" did not appear"

# Points inside the controls, relative to the window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click_first_item() { click 40 17; }
click_sort_ascending() { click 368 20; }
click_sort_descending() { click 368 60; }
click_add() { click 372 108; }
click_delete() { click 500 20; }
click_load() { click 500 60; }
type_entry() {
  click 420 139
  xdotool key ctrl+a
  xdotool type --delay 15 "$1"
}

alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program has ended"; }

# Waits until the list file holds exactly the given lines, each ended by CR LF. The program
# replaces the file in one step, so every look sees either the old or the new contents.
expect_list() {
  local expected=$work/expected
  : >"$expected"
  local line
  for line in "$@"; do printf '%s\r\n' "$line" >>"$expected"; done
  for _ in $(seq 50); do
    cmp -s "$expected" "$list" && return 0
    sleep 0.1
  done
  fail "the list file holds $(od -An -c "$list" | tr -s ' '), expected $(od -An -c "$expected" | tr -s ' ')"
}

# After a step that must not write: give the program time to handle the click, then the file
# must be as it was. (The steps after it show that the click did take effect.)
expect_unchanged_list() {
  sleep 0.5
  alive
  expect_list "$@"
}

step="add after start-up"
type_entry "Bob 222"
click_add
expect_list "Zed 1" "Bob 222"

step="add a second entry"
type_entry "alice 111"
click_add
expect_list "Zed 1" "Bob 222" "alice 111"

step="sort ascending"
click_sort_ascending
expect_unchanged_list "Zed 1" "Bob 222" "alice 111"

step="delete the first entry"
click_first_item
click_delete
expect_list "Bob 222" "Zed 1"

step="sort descending, then add"
click_sort_descending
expect_unchanged_list "Bob 222" "Zed 1"
type_entry "Carl 3"
click_add
expect_list "Zed 1" "Bob 222" "Carl 3"

step="load a list that was replaced on disk"
printf 'Xavier 9\r\n' >"$list"
click_load
expect_unchanged_list "Xavier 9"
click_add # the entry field still holds "Carl 3"
expect_list "Xavier 9" "Carl 3"

step="delete with nothing selected"
click_delete
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^phonelist$' | head -n1) ||
  fail "no error box appeared"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^phonelist$' >/dev/null || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^phonelist$' >/dev/null && fail "the error box did not close on Enter"
expect_unchanged_list "Xavier 9" "Carl 3"

step="close the window"
"$close_window" "$window" || fail "could not send the window its close message"
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program ended with exit code $status"
expect_list "Xavier 9" "Carl 3"
echo "end-to-end: passed"
