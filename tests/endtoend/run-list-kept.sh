#!/usr/bin/env bash
# The end-to-end test of what keeps a list from being lost: the built phone list program on a
# real X server (Xvfb), used as a person would through X input events.
#
#   - a list file that cannot be loaded is kept as ruvo.bak before the next add replaces it;
#   - a second copy started on the same list is refused with exit code 3, however old the first
#     copy's lock is (the first copy's window comes to the front), and the first copy saves on;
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

# Drive C: with its tolmar folder, and a runtime directory of this test's own for the lock.
export PHONELIST_DRIVE_C=$work/c
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$work/c/tolmar"
mkdir -m 700 "$XDG_RUNTIME_DIR"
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
expect_other_ended 3 # the first window came to the front; the sentence is on standard error
grep -qF 'is already open in another phone list window.' "$work/other.log" ||
  fail "the second copy said: $(cat "$work/other.log")"
expect_unchanged_list "Anna 1"

step="a second copy on the same list, the first one's lock an hour old"
lock=("$XDG_RUNTIME_DIR"/phonelist-*.lock)
[[ -f ${lock[0]} ]] || fail "no lock file in the runtime directory"
touch -d '1 hour ago' "${lock[0]}"
start_other "$phonelist"
expect_other_ended 3

step="the first copy saves on"
type_entry "Bernd 2"
click_add
expect_list "Anna 1" "Bernd 2"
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
