#!/usr/bin/env bash
# The installed program on a Wayland desktop alone: under a headless weston, with WAYLAND_DISPLAY
# and no X server, it starts, its window shows on the compositor's screen, and it ends with exit
# code 0 when the window is closed. Where the Qt platform plugin for Wayland is missing, it names
# the plugin and the package that brings it, and ends with exit code 1.
#
# Usage: wayland-test.sh CMAKE BUILD-DIR CLOSE-ON-INPUT-LIBRARY
set -euo pipefail

cmake=$1
build=$2
close_on_input=$3
shows_window=$(dirname "$0")/shows-window.py

source "$(dirname "$0")/../endtoend/session.sh"

step="install"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "$(cat "$work/install.log")"
program=$prefix/libexec/phonelist/phonelist
export PHONELIST_DRIVE_C=$work/c
mkdir -p "$("$program" --list-folder)"

step="weston"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
socket=phonelist-test
# A dark desktop without a panel, so that the window is the only light area on the screen; the
# screenshots need --debug.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff102030
panel-position=none
INI
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
  --config="$work/weston.ini" --debug >"$work/weston.log" 2>&1 &
# The desktop shell's client, which weston starts, ends with it.
end_at_exit $!
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
  sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || fail "weston did not start: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY=$socket

step="start on Wayland"
mkfifo "$work/input"
# The program under a sanitizer comes with its runtime, which the preloaded library then precedes.
# Its leak check is left to the other tests: the Wayland client library and the graphics library
# Qt loads and unloads again leak on the way, and an unloaded library cannot be named in a
# suppression.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD=$close_on_input \
  env -u QT_QPA_PLATFORM "$program" <"$work/input" >"$work/app.log" 2>&1 &
app_pid=$!
exec 4>"$work/input"
for _ in $(seq 300); do
  grep -qx painted "$work/app.log" && break
  alive
  sleep 0.1
done
grep -qx painted "$work/app.log" || fail "the window was not painted"

step="the window on the screen"
mkdir "$work/screenshots"
shown=
for _ in $(seq 50); do
  rm -f "$work/screenshots"/*
  (cd "$work/screenshots" && weston-screenshooter >"$work/screenshot.log" 2>&1) ||
    fail "no screenshot: $(cat "$work/screenshot.log")"
  if /usr/bin/python3 "$shows_window" "$work/screenshots"/*.png 2>"$work/shows.log"; then
    shown=yes
    break
  fi
  sleep 0.1
done
[[ -n $shown ]] || fail "$(cat "$work/shows.log")"

step="close the window"
echo close >&4
expect_ended 0
exec 4>&-

step="no Wayland plugin"
# A copy of the program whose Qt finds no plugins at all.
mkdir -p "$work/unplugged/bin" "$work/unplugged/plugins"
cp "$program" "$work/unplugged/bin/"
printf '[Paths]\nPlugins = %s\n' "$work/unplugged/plugins" >"$work/unplugged/bin/qt.conf"
status=0
QT_QPA_PLATFORM=wayland "$work/unplugged/bin/phonelist" >"$work/out" 2>"$work/err" || status=$?
expected='phonelist: cannot open a window: the Qt platform plugin "wayland" is not installed (it comes with the package qt6-wayland)'
[[ $status -eq 1 && ! -s $work/out && $(cat "$work/err") == "$expected" ]] ||
  fail "exit code $status, said: $(cat "$work/out" "$work/err")"
echo "wayland: passed"
