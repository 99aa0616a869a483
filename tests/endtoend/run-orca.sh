#!/usr/bin/env bash
# What a screen reader says: Orca, with its default settings, beside the program on a real X
# server (Xvfb), on the accessibility bus of a private D-Bus session. The window is to be
# spoken as an application's window, every line break that an on-screen keyboard inserts into
# the entry field through the accessibility interface, which the field refuses, as the notice's
# text as it stands, and what each command did in the program's own words, the buttons reached
# by their access keys and the list by the keyboard.
# Orca's speech goes to a speech-dispatcher of this session, which says nothing aloud; what Orca
# says is read from its debug file, whose SPEECH OUTPUT lines hold every text it speaks.
#
# Usage: run-orca.sh PHONELIST CLOSE-WINDOW
set -euo pipefail

# A D-Bus session of its own, which ends with the script, and with it the accessibility bus,
# the speech-dispatcher and Orca.
if [[ -z ${PHONELIST_ORCA_SESSION:-} ]]; then
  exec env PHONELIST_ORCA_SESSION=1 dbus-run-session -- "$0" "$@"
fi

phonelist=$1
close_window=$2

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../support/drive.sh"

start_xvfb
# Everything Orca and speech-dispatcher keep goes into the work folder: no settings of the
# user's, and none left behind.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache GSETTINGS_BACKEND=memory
prepare_drive "$phonelist" "$work/c"
mkdir -p "$HOME" "$work/orca-prefs"
mkdir -m 700 "$XDG_RUNTIME_DIR"
debug=$work/orca.debug

# Orca starts speech-dispatcher itself, which reads its settings here: the output module that
# speaks into nothing (which still needs a sound device: ALSA's null device).
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'END'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
END

step="the accessibility bus"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
end_at_exit $!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

step="Orca"
# Orca will not start while another Orca of the same user runs, in whatever session: a minute
# for that one to end.
for _ in $(seq 600); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 0.1
done
orca --user-prefs "$work/orca-prefs" --debug-file "$debug" >"$work/orca.log" 2>&1 &
end_at_exit $!
for _ in $(seq 300); do
  grep -q "SPEECH OUTPUT" "$debug" 2>/dev/null && break
  sleep 0.1
done
grep -q "SPEECH OUTPUT" "$debug" 2>/dev/null || fail "Orca says nothing: $(tail -n 20 "$work/orca.log")"
# The speech-dispatcher that Orca started, ended with the rest.
speechd_pid=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
[[ -s $speechd_pid ]] || fail "Orca started no speech-dispatcher"
end_at_exit "$(cat "$speechd_pid")"

step="the phone list"
start_program "$phonelist"

# How many times Orca has said TEXT. Orca writes its debug file through a buffer of a few
# kilobytes; a Shift press, which changes nothing in the program and leaves a tooltip up, gives
# it more to write and so pushes out what it has said.
said() { grep -F "SPEECH OUTPUT" "$debug" | grep -cF "$1" || true; }
# Waits until Orca has said TEXT TIMES times, for at most TENTHS tenths of a second (20 s
# without it); says whether it has.
wait_said() {
  for _ in $(seq "${3:-200}"); do
    sleep 0.1
    (($(said "$1") >= $2)) && return 0
    xdotool key shift
  done
  return 1
}
expect_said() {
  wait_said "$1" "$2" ||
    fail "Orca did not say \"$1\" $2 times; it said: $(grep "SPEECH OUTPUT" "$debug" | grep -vF "'left shift '")"
}

# Orca speaks the window as it comes up, an application's window ("frame"), and the field as it
# takes the focus; then every refusal, the same one twice as well.
step="the window"
expect_said "phone list frame" 1
step="the entry field's refusals"
# Orca takes the field for its focus without a word when it comes to the click only once the
# focus has moved there, as it may on a busy machine: the focus goes to the list and back into
# the field until Orca speaks it.
for _ in 1 2 3; do
  type_entry "x"
  wait_said "new entry" 1 50 && break
  click_first_item
done
expect_said "new entry" 1
for times in 1 2; do
  /usr/bin/python3 "$(dirname "$0")/accessibility.py" insert-line-break || fail "see above"
  expect_said 'a line break cannot be kept in the phone list file.' "$times"
done

# Each command says what it did once it is done; the first Down in the list speaks the row it
# selects, as every later one does. The commands are given by keys, which reach the program in
# the order typed (a click could overtake the keys before it, which the program hands to the
# screen reader first).
step="an add"
type_entry "Bert 5678"
xdotool key alt+s
expect_said "Added Bert 5678." 1
type_entry "Anna 1234"
xdotool key Tab space
expect_said "Added Anna 1234." 1
step="the sorts"
xdotool key alt+a
expect_said "Sorted ascending." 1
xdotool key alt+d
expect_said "Sorted descending." 1
xdotool key alt+a
expect_said "Sorted ascending." 2
step="the first Down in the list"
# An access key leaves the focus where it was: from "add a string" back through the entry field
# and the two sort buttons to the list, which Orca names as it did at the start, with no row
# selected.
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
expect_said "'phone list.'" 2
# Once Orca has said what it says of the list, the next row it speaks is the one Down selects.
sleep 1
rows_said=$(said "'Anna 1234.'")
xdotool key Down
expect_said "'Anna 1234.'" $((rows_said + 1))
step="a delete"
xdotool key Delete
expect_said "Deleted Anna 1234." 1
expect_list "Bert 5678"
step="a load"
xdotool key alt+l
expect_said "Loaded 1 entry." 1

# A command that ends in an error says no more than its box, which Orca reads as it shows: here
# with the line that says what to do, and a command that reads as it is to be typed. Once the
# box has gone, Orca speaks the window again, which has the keys from then on.
step="delete with nothing selected"
xdotool key alt+e
expect_said "Select an entry in the list first, then click" 1
# Space on OK, which a button acts on as the key is released: on Return the box goes as the key
# is pressed, and Qt's accessibility bridge, which holds each key for the screen reader first,
# then loses the release it held for the box (a leak the sanitizer reports).
answer_box phonelist space
expect_said "phone list frame" 2
step="an add whose folder is missing"
rm -r "$list_folder"
xdotool key alt+s
# The box's lines break at spaces, and an utterance keeps the line breaks: its lines joined.
command='mkdir -p "$(phonelist --list-folder)" makes it'
utterances() { tr '\n' ' ' <"$debug" | grep -o "SPEECH OUTPUT: '[^']*'" || true; }
for _ in $(seq 100); do
  utterances | grep -qF "$command" && break
  sleep 0.1
  xdotool key shift
done
utterances | grep -qF "$command" || fail "Orca did not say $command; it said: $(utterances | grep -vF "'left shift '")"
answer_box phonelist space
expect_said "phone list frame" 3
(($(said "notification Deleted") == 1 && $(said "notification Added") == 2)) || fail "a failed command said what it did"
# With its folder back, the list is saved again, and the window closes without asking.
mkdir "$list_folder"
xdotool key alt+s
expect_said "Added Anna 1234." 2
close_program 0
# What Orca said, for a person reading the test's log.
grep -F "SPEECH OUTPUT" "$debug" | grep -vF "'left shift '" || true
echo "orca: passed"
