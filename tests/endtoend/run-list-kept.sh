#!/usr/bin/env bash
# The end-to-end test of what keeps a list from being lost: the built phone list program on a
# real X server (Xvfb), used as a person would through X input events.
#
#   - a list file that cannot be loaded is kept as ruvo.bak before the next add replaces it;
#   - a second copy started on the same list is refused with exit code 3, also through a drive
#     named by a symbolic link and through a bind mount of it (where the test may mount), with no
#     runtime directory and a planted runtime-<user> folder of another owner in the temporary
#     directory; the first copy saves on, and once it is killed the next start is not refused;
#   - under a file size limit (ulimit -f) an add that grows the file over it is an error, not
#     the end of the program, and the old list stays whole;
#   - while the last save has failed, closing the window asks first: No keeps it, Yes closes.
#
# Usage: run-list-kept.sh PHONELIST CLOSE-WINDOW
set -euo pipefail

phonelist=$1
close_window=$2

source "$(dirname "$0")/session.sh"
start_xvfb

# Drive C: with its tolmar folder. No runtime directory: the lock needs none, and Qt's fallback
# folder runtime-<user> in the temporary directory is planted, by another owner where the test
# may give it one.
export PHONELIST_DRIVE_C=$work/c
unset XDG_RUNTIME_DIR
export TMPDIR=$work/tmp
mkdir -p "$work/c/tolmar" "$TMPDIR/runtime-$(id -un)"
chmod 777 "$TMPDIR/runtime-$(id -un)"
if [[ $(id -u) -eq 0 ]]; then chown 65534:65534 "$TMPDIR/runtime-$(id -un)"; fi
list=$work/c/tolmar/ruvo.dat
backup=$work/c/tolmar/ruvo.bak

step="start-up on a list that cannot be loaded"
unreadable=$work/unreadable
{
  head -c 5000 /dev/zero | tr '\0' x
  printf '\r\nZed 1\r\n'
} >"$unreadable"
cp "$unreadable" "$list"
start_program "$phonelist"
answer_box phonelist Return # Line too long.
cmp -s "$unreadable" "$list" || fail "the failed load changed the file"

step="add after the failed load"
type_entry "Anna 1"
click_add
answer_box phonelist Return # the box saying where the list that could not be read is kept
expect_list "Anna 1"
cmp -s "$unreadable" "$backup" || fail "ruvo.bak does not hold the list that could not be read"

step="a second copy on the same list"
start_other "$phonelist"
answer_box phonelist Return # ... is already open in another phone list window.
expect_other_ended 3
expect_unchanged_list "Anna 1"

step="a second copy on the same list through a drive named by a symbolic link"
[[ -f $work/c/tolmar/.ruvo.dat.lock ]] || fail "no lock file beside the list"
ln -s "$work/c" "$work/c-link"
PHONELIST_DRIVE_C=$work/c-link start_other "$phonelist"
answer_box phonelist Return
expect_other_ended 3

step="a second copy on the same list through a bind mount of the drive"
mkdir "$work/c-bound"
if unshare -m true 2>/dev/null; then
  start_other unshare -m --propagation private \
    bash -c 'mount --bind "$1" "$2" && PHONELIST_DRIVE_C=$2 exec "$3"' bind "$work/c" "$work/c-bound" "$phonelist"
  answer_box phonelist Return
  expect_other_ended 3
else
  echo "skipped: a second copy through a bind mount (cannot mount here; this needs root)"
fi

step="the first copy saves on"
type_entry "Bernd 2"
click_add
expect_list "Anna 1" "Bernd 2"

step="a start after the first copy was killed"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
start_program "$phonelist"
close_program 0

step="start-up under a file size limit"
# 4,060 bytes, just under the limit of 4 KiB (bash's ulimit -f counts 1024-byte blocks); the
# entry added makes 4,111.
entries=()
for i in $(seq 203); do entries+=("entry $(printf '%04d' "$i") ......."); done
for entry in "${entries[@]}"; do printf '%s\r\n' "$entry"; done >"$list"
[[ $(stat -c %s "$list") -lt 4096 ]] || fail "the list is not under the limit"
start_program bash -c 'ulimit -f 4 && exec "$0"' "$phonelist"

step="an add that grows the list over the file size limit"
type_entry "one entry more than the limit lets the file hold"
click_add
answer_box phonelist Return # Stream write error.
alive
expect_unchanged_list "${entries[@]}"

step="closing after the failed save: No"
request_close
answer_box phonelist Return # No, the default
expect_unchanged_list "${entries[@]}"

step="closing after the failed save: Yes"
request_close
answer_box phonelist y
expect_ended 0
expect_list "${entries[@]}"
echo "end-to-end, the list kept: passed"
