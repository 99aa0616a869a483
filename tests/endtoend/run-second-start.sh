#!/usr/bin/env bash
# The end-to-end test of a second start on a list that is open: the built phone list program on
# a real X server (Xvfb) with a window manager (openbox), as a person uses it.
#
#   - with another window active, a second start on the same list brings the open phone list
#     window to the front, says on standard error that the list is open elsewhere, shows no box
#     and ends with exit code 3;
#   - without a runtime folder of the user's own there is nobody to ask: the second start shows
#     the sentence in its error box and ends with exit code 3;
#   - nothing a client does ends or freezes the first window, which runs with at most 1024
#     descriptors: a client that sends its line and closes at once; a second start that gives up
#     while the first is stopped (it shows its box); 1,100 idle connections while an error box
#     opens. The first saves after each, and then answers a second start again.
#
# Usage: run-second-start.sh PHONELIST CLOSE-WINDOW
set -euo pipefail

phonelist=$1
close_window=$2
clients=$(dirname "$0")/socket-clients.py

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../support/drive.sh"
sentence="$list_dos_path is already open in another phone list window."
start_xvfb

step="the window manager"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
end_at_exit $!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"

export XDG_RUNTIME_DIR=$work/runtime
prepare_drive "$phonelist" "$work/c"
mkdir -m 700 "$XDG_RUNTIME_DIR"

step="the first start, with at most 1024 descriptors"
start_program prlimit --nofile=1024:1024 "$phonelist"
grep -Eq '^Max open files +1024 +1024 ' "/proc/$app_pid/limits" || fail "the descriptor limit is not 1024"
socket=$(echo "$XDG_RUNTIME_DIR"/phonelist-*.socket)
[[ -S $socket ]] || fail "the first listens on no socket in $XDG_RUNTIME_DIR"

step="another window in front"
xmessage -name other -title other "another program's window" >/dev/null 2>&1 &
end_at_exit $!
other_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^other$' | head -n1) ||
  fail "the other window did not appear"
xdotool windowactivate --sync "$other_window"
[[ $(xdotool getactivewindow) == "$other_window" ]] || fail "the other window is not active"

step="a second start brings the phone list window to the front"
start_other "$phonelist"
expect_other_ended 3
grep -qxF -- "phonelist: $sentence" "$work/other.log" || fail "the second start said: $(cat "$work/other.log")"
for _ in $(seq 50); do
  [[ $(xdotool getactivewindow) == "$window" ]] && break
  sleep 0.1
done
[[ $(xdotool getactivewindow) == "$window" ]] || fail "the phone list window is not active"
if xdotool search --onlyvisible --name '^phonelist$' >/dev/null; then
  fail "the second start showed a box although the first answered"
fi

step="no runtime folder of the user's own: the box"
mkdir -m 755 "$work/shared-runtime"
XDG_RUNTIME_DIR=$work/shared-runtime start_other "$phonelist"
answer_box phonelist Return
expect_other_ended 3

step="a client that sends its line and closes at once"
/usr/bin/python3 "$clients" send-and-close "$socket" || fail "the client could not send"
type_entry "Anna 1"
click_add
expect_list "Anna 1"

step="a second start that gives up while the first is stopped"
kill -STOP "$app_pid"
start_other "$phonelist"
answer_box phonelist Return # the sentence, as nobody answered within the second
expect_other_ended 3
kill -CONT "$app_pid"
type_entry "Bert 2"
click_add
expect_list "Anna 1" "Bert 2"

step="1,100 idle connections while an error box opens"
mkfifo "$work/hold"
/usr/bin/python3 "$clients" flood "$socket" 1100 <"$work/hold" >"$work/flood.log" 2>&1 &
flood_pid=$!
end_at_exit $flood_pid
exec {hold}>"$work/hold"
# Waits until the flood holds that many connections.
holding() {
  for _ in $(seq 100); do
    grep -q "^holding $1\$" "$work/flood.log" && return 0
    kill -0 $flood_pid 2>/dev/null || break
    sleep 0.1
  done
  fail "the flood did not make $1 connections: $(cat "$work/flood.log")"
}
# The box opens while the connections come, more of them than the first may have descriptors.
holding 1000
click_delete # with nothing selected
holding 1100
answer_box phonelist Return # List index out of bounds.
type_entry "Cleo 3"
click_add
expect_list "Anna 1" "Bert 2" "Cleo 3"
exec {hold}>&-
wait $flood_pid || fail "the flood ended badly: $(cat "$work/flood.log")"

step="the first answers a second start again"
xdotool windowactivate --sync "$other_window"
start_other "$phonelist"
expect_other_ended 3
expect_no_box phonelist
for _ in $(seq 50); do
  [[ $(xdotool getactivewindow) == "$window" ]] && break
  sleep 0.1
done
[[ $(xdotool getactivewindow) == "$window" ]] || fail "the phone list window is not active"

step="the first saves on"
type_entry "Dora 4"
click_add
expect_list "Anna 1" "Bert 2" "Cleo 3" "Dora 4"
close_program 0
echo "second start: every step as expected"
