#!/usr/bin/env bash
# What a screen reader sees: the program on a real X server (Xvfb) and the real AT-SPI bus of a
# private D-Bus session bus that this script starts and stops itself. A plain Qt list widget
# shows first that the listener hears Qt's events; then the entry field is edited through the
# accessibility interface and by typing, and the buttons are used through their actions
# (accessibility.py says what is checked); the program runs in German, where Qt's own texts are
# German and the program's own as they are. Then names of many scripts are added to a list in
# Windows-1252, typed on Czech and Polish keyboard layouts and set through the accessibility
# interface, and the program shows them again after a restart.
#
# Usage: run-accessibility.sh PHONELIST PLAIN-LIST CLOSE-WINDOW
set -euo pipefail

phonelist=$1
plain_list=$2
close_window=$3
checks=$(dirname "$0")/accessibility.py

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../support/drive.sh"

start_xvfb
export XDG_RUNTIME_DIR=$work/runtime
prepare_drive "$phonelist" "$work/c"
mkdir -m 700 "$XDG_RUNTIME_DIR"

step="the session bus"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
# The accessibility bus and its registry, which the session bus starts on demand, end with it.
end_at_exit $!
for _ in $(seq 100); do
  [[ -s $work/bus ]] && break
  sleep 0.1
done
[[ -s $work/bus ]] || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

step="a plain Qt list widget"
QT_QPA_PLATFORM=xcb "$plain_list" >"$work/plain.log" 2>&1 &
other_pid=$!
/usr/bin/python3 "$checks" plain || fail "the listener does not hear Qt's own events"
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
other_pid=

step="the phone list"
# In German, for Qt's own texts; the program's own stay as they are.
start_program env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=de_DE.UTF-8 "$phonelist"
/usr/bin/python3 "$checks" phonelist "$list" || fail "see above"
close_program 0

step="names in every script"
printf 'Zo\xeb 0\r\n' >"$list"
start_program "$phonelist"
/usr/bin/python3 "$checks" scripts "$list" "$backup" || fail "see above"
close_program 0

step="names in every script after a restart"
start_program "$phonelist"
/usr/bin/python3 "$checks" shown "$list" || fail "see above"
close_program 0
