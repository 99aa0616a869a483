#!/usr/bin/env bash
# What a screen reader says: Orca, with its default settings, beside the program on a real X
# server (Xvfb), on the accessibility bus of a private D-Bus session. A character typed into
# the entry field that the field refuses is to be spoken, the notice's text as it stands.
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

start_xvfb
# Everything Orca and speech-dispatcher keep goes into the work folder: no settings of the
# user's, and none left behind.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache GSETTINGS_BACKEND=memory
export PHONELIST_DRIVE_C=$work/c
mkdir -p "$HOME" "$work/c/tolmar" "$work/orca-prefs"
mkdir -m 700 "$XDG_RUNTIME_DIR"
list=$work/c/tolmar/ruvo.dat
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
orca --user-prefs "$work/orca-prefs" --debug-file "$debug" >"$work/orca.log" 2>&1 &
end_at_exit $!
for _ in $(seq 100); do
  grep -q "SPEECH OUTPUT" "$debug" 2>/dev/null && break
  sleep 0.1
done
grep -q "SPEECH OUTPUT" "$debug" 2>/dev/null || fail "Orca says nothing: $(tail -n 20 "$work/orca.log")"

step="the phone list"
start_program "$phonelist"

# Orca speaks the field as it takes the focus; then the refused character's notice.
step="the entry field's refusal"
type_entry "x"
spoken() { grep -F "SPEECH OUTPUT: '$1" "$debug" >/dev/null 2>&1; }
for _ in $(seq 100); do
  spoken "new entry" && break
  sleep 0.1
done
spoken "new entry" || fail "Orca did not say the field's name; it said: $(grep "SPEECH OUTPUT" "$debug")"
xdotool type --delay 50 "Ł"
notice='"Ł" cannot be kept in the phone list file.'
for _ in $(seq 100); do
  grep -F "SPEECH OUTPUT" "$debug" | grep -F "$notice" >/dev/null && break
  sleep 0.1
done
grep -F "SPEECH OUTPUT" "$debug" | grep -F "$notice" >/dev/null ||
  fail "Orca did not say the notice; it said: $(grep "SPEECH OUTPUT" "$debug")"
close_program 0
echo "orca: passed"
