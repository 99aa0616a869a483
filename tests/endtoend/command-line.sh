#!/usr/bin/env bash
# The built program's command line, as a user at a terminal meets it: help, version and the
# list's folder without a display; one line and the usage for what it does not take; one line
# for no display and for a display it cannot reach, each with its exit code; and Qt's own
# options -platform and -display reaching Qt.
#
# Usage: command-line.sh PHONELIST VERSION CLOSE-WINDOW
set -euo pipefail

phonelist=$1
version=$2
close_window=$3

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../support/drive.sh"

# Runs the program with the given arguments and no display; sets status, out and err.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
expect_status() { [[ $status -eq $1 ]] || fail "exit code $status, expected $1; said: $out$err"; }

step="--help"
run "$phonelist" --help
expect_status 0
[[ -z $err && $(head -n1 "$work/out") == "Usage: phonelist [options]" ]] || fail "printed: $out$err"
for line in "  -h, --help " "  -v, --version " "  --list-folder " \
            "  0  the window was closed" "  1  no usable display, or the window could not be made" \
            "  2  a bad command line" "  3  the list is open in another phone list window"; do
  grep -qF -- "$line" "$work/out" || fail "--help lacks \"$line\": $out"
done

step="--version"
run "$phonelist" --version
expect_status 0
[[ $out == "phonelist $version" && -z $err ]] || fail "printed: $out$err"

step="--list-folder"
PHONELIST_DRIVE_C=$work/c run "$phonelist" --list-folder
expect_status 0
[[ $out == "$work/c/"?* && -z $err ]] || fail "printed: $out$err"
[[ ! -e $work/c ]] || fail "the program made a folder"

step="--list-folder with a drive that is no file name"
PHONELIST_DRIVE_C=$work/$'caf\xe9' run "$phonelist" --list-folder
expect_status 1
[[ -z $out && $err == "phonelist: PHONELIST_DRIVE_C is not a file name in this system's encoding" ]] ||
  fail "said: $err"

# Each refusal: its exit code, nothing on standard output, and a first line that names it
# followed by the usage.
step="what the program does not take"
while IFS='|' read -r arguments said; do
  read -ra words <<<"$arguments"
  run "$phonelist" "${words[@]}"
  expect_status 2
  [[ -z $out && $(head -n1 "$work/err") == "phonelist: $said" ]] || fail "$arguments: said $err"
  [[ $(sed -n 2p "$work/err") == "Usage: phonelist [options]" ]] || fail "$arguments: no usage after the line: $err"
done <<'CASES'
--bogus|Unknown option 'bogus'.
--help -x|Unknown option 'x'.
-platform|Missing value after '-platform'.
--list-folder=c:|Unexpected value after '--list-folder'.
list.dat|Unexpected argument 'list.dat': the program takes none.
CASES

step="no display"
run "$phonelist"
expect_status 1
[[ -z $out && $err == "phonelist: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); to run it on a virtual one: xvfb-run -a phonelist" ]] ||
  fail "said: $err"

# A display nobody serves: no X socket and no lock of that number.
unserved=900
while [[ -e /tmp/.X11-unix/X$unserved || -e /tmp/.X$unserved-lock ]]; do unserved=$((unserved + 1)); done
expect_unreachable() {
  expect_status 1
  [[ -z $out && $err == "phonelist: cannot open a window on the display :$unserved; to run it on a virtual display: xvfb-run -a phonelist" ]] ||
    fail "said: $err"
}

step="a display that cannot be reached"
run env DISPLAY=:$unserved "$phonelist"
expect_unreachable

start_xvfb

step="-display names a display that cannot be reached"
run env DISPLAY="$DISPLAY" "$phonelist" -display :$unserved
expect_unreachable

# Qt takes its own options: the window opens on the display named by -display alone.
step="-platform and -display reach Qt"
export PHONELIST_DRIVE_C=$work/c
start_program env -u DISPLAY -u QT_QPA_PLATFORM "$phonelist" -platform xcb -display "$DISPLAY"
close_program 0

# Without a runtime folder (xvfb-run as root, say) the program says only what is its own: here
# nothing. (The sanitizers' table of leak suppressions used is not the program's.)
step="no runtime folder"
prepare_drive "$phonelist" "$work/c"
start_program env -u XDG_RUNTIME_DIR LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" "$phonelist"
close_program 0
[[ ! -s $work/app.log ]] || fail "said: $(cat "$work/app.log")"
echo "command line: passed"
