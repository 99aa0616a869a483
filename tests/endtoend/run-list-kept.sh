#!/usr/bin/env bash
# The end-to-end test of what keeps a list from being lost: the built phone list program on a
# real X server (Xvfb), used as a person would through X input events.
#
#   - a list file that cannot be loaded is kept as the backup before the next add replaces it;
#   - a second copy started on the same list is refused with exit code 3, also through a drive
#     named by a symbolic link and through a bind mount of it (where the test may mount), with no
#     runtime directory and a planted runtime-<user> folder of another owner in the temporary
#     directory; the first copy saves on, and once it is killed the next start is not refused;
#   - under a file size limit (ulimit -f) an add that grows the file over it is an error, not
#     the end of the program, and the old list stays whole;
#   - while the last save has failed, closing the window asks first: No keeps it, Yes closes;
#   - a list file changed outside between a load and an add (appended to, or replaced as an
#     editor does) is kept as the backup first, the backup before it as the first older one; one
#     deleted is saved anew without a word;
#   - a load that left something out (a zero byte, a Ctrl-Z in the middle, a line of 300 bytes)
#     makes the next add keep the file first; a single final Ctrl-Z leaves nothing out;
#   - a backup that is a symbolic link to a file outside the drive leaves that file untouched;
#   - a line another program appends to a big list (6 MB) while it is being saved is kept as
#     the backup, and the box that says so comes after the save;
#   - a save keeps the list's owner and group: by root, and by a user of the list's group
#     (where the test runs as root).
#
# Usage: run-list-kept.sh PHONELIST CLOSE-WINDOW
set -euo pipefail

phonelist=$1
close_window=$2

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../support/drive.sh"
start_xvfb

# Drive C: with the list's folder. No runtime directory: the lock needs none, and Qt's fallback
# folder runtime-<user> in the temporary directory is planted, by another owner where the test
# may give it one.
prepare_drive "$phonelist" "$work/c"
unset XDG_RUNTIME_DIR
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR/runtime-$(id -un)"
chmod 777 "$TMPDIR/runtime-$(id -un)"
if [[ $(id -u) -eq 0 ]]; then chown 65534:65534 "$TMPDIR/runtime-$(id -un)"; fi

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
cmp -s "$unreadable" "$backup" || fail "the backup does not hold the list that could not be read"

step="a second copy on the same list"
# Without a runtime folder of the user's own the first window cannot be asked to come to the
# front: the second says so in its box as well as on standard error.
start_other "$phonelist"
answer_box phonelist Return # ... is already open in another phone list window.
expect_other_ended 3
grep -qF 'is already open in another phone list window.' "$work/other.log" ||
  fail "the second copy said: $(cat "$work/other.log")"
expect_unchanged_list "Anna 1"

step="a second copy on the same list through a drive named by a symbolic link"
[[ -f $lock_file ]] || fail "no lock file beside the list"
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

step="an outside append between load and add"
printf 'alpha\r\nbeta\r\n' >"$list"
rm -f "$backup"
start_program "$phonelist"
printf 'gamma\r\n' >>"$list"
cp "$list" "$work/appended"
type_entry "delta"
click_add
answer_box phonelist Return # ... was changed outside the phone list; that version is kept ...
expect_list "alpha" "beta" "delta"
cmp -s "$work/appended" "$backup" || fail "the backup does not hold the appended list"

step="a rewrite as an editor saves, between load and add"
printf 'alpha\r\nomega\r\n' >"$work/rewritten"
cp "$work/rewritten" "$list.new"
mv "$list.new" "$list"
type_entry "epsilon"
click_add
answer_box phonelist Return
expect_list "alpha" "beta" "delta" "epsilon"
cmp -s "$work/rewritten" "$backup" || fail "the backup does not hold the rewritten list"
cmp -s "$work/appended" "$(older_backup 1)" || fail "the first older backup does not hold the backup before"

step="a list file deleted between load and add"
rm "$list"
type_entry "zeta"
click_add
expect_list "alpha" "beta" "delta" "epsilon" "zeta"
expect_no_box phonelist
cmp -s "$work/rewritten" "$backup" || fail "the backup changed"

step="the backup a symbolic link to a file outside the drive"
printf 'not a list\n' >"$work/precious"
rm "$backup"
ln -s "$work/precious" "$backup"
# Each load that leaves something out: the file, what the list shows, then the add.
while IFS='|' read -r name bytes shown; do
  step="a load that leaves something out: $name"
  printf "$bytes" >"$work/partly"
  cp "$work/partly" "$list"
  click_load
  type_entry "added"
  click_add
  answer_box phonelist Return # ... held more than the list could show; ...
  IFS=, read -ra lines <<<"$shown"
  expect_list "${lines[@]}" "added"
  cmp -s "$work/partly" "$backup" || fail "the backup does not hold the file as it was"
  [[ $(cat "$work/precious") == "not a list" ]] || fail "the file the backup led to was written"
done <<CASES
a zero byte|alpha\r\nbe\0ta\r\n|alpha,be
a Ctrl-Z in the middle|alpha\r\n\032beta\r\n|alpha
a line of 300 bytes|alpha\r\n$(printf '%0300d' 0)\r\n|alpha,$(printf '%0255d' 0)
CASES
[[ -L $(older_backup 3) ]] || fail "the link is not moved on as a link"

step="a load with a final Ctrl-Z"
printf 'alpha\r\n\032' >"$list"
click_load
type_entry "beta"
click_add
expect_list "alpha" "beta"
expect_no_box phonelist
cmp -s "$work/partly" "$backup" || fail "the backup changed"
close_program 0

step="a line appended while a big list is saved"
# About 6 MB. A writer waits in a tight loop for the save's new file, unnamed in the list's
# folder while it is written, and appends its line to the list file while it is open: the save's
# last look, right before the rename, finds the change and keeps that version. So that the line
# comes while the new file is being written whatever the machine's speed, the writer holds the
# program still (SIGSTOP) from the moment it sees the file until it has appended.
for i in $(seq 25000); do printf 'entry %06d %0228d\r\n' "$i" 0; done >"$list"
cp "$list" "$work/big"
start_program "$phonelist"
type_entry "added to the big list"
inode=$(stat -c %i "$list")
new_file_open() { find "/proc/$app_pid/fd" -lname "$list_folder/#*" 2>/dev/null | grep -q .; }
(
  until new_file_open; do
    [[ $(stat -c %i "$list") == "$inode" ]] || exit 1
  done
  kill -STOP "$app_pid"
  still_open=0
  new_file_open || still_open=1
  printf "the writer's line\r\n" >>"$list"
  kill -CONT "$app_pid"
  exit $still_open
) &
writer=$!
click_add
wait "$writer" || fail "the writer did not catch the save while its new file was open"
timeout 30 xdotool search --sync --onlyvisible --name '^phonelist$' >/dev/null || fail "no box appeared"
cmp -s <(cat "$work/big" && printf 'added to the big list\r\n') "$list" || fail "the box came before the save"
answer_box phonelist Return # ... was changed outside the phone list; that version is kept ...
cmp -s <(cat "$work/big" && printf "the writer's line\r\n") "$backup" ||
  fail "the backup does not hold the list with the writer's line"
cmp -s "$work/partly" "$(older_backup 1)" || fail "the first older backup does not hold the backup before"
close_program 0

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: owner and group kept (needs root)"
else
  step="root saves a list of another owner and group"
  printf 'alpha\r\n' >"$list"
  chown 65534:4322 "$list"
  chmod 0660 "$list"
  rm -f "$lock_file"
  start_program "$phonelist"
  type_entry "beta"
  click_add
  expect_list "alpha" "beta"
  [[ $(stat -c %u:%g:%a "$list") == 65534:4322:660 ]] || fail "the list is now $(stat -c %u:%g:%a "$list")"
  [[ $(stat -c %u:%g:%a "$lock_file") == 65534:4322:660 ]] ||
    fail "the lock file is $(stat -c %u:%g:%a "$lock_file")"
  close_program 0

  step="a user of the list's group saves it"
  chmod 755 "$work" "$work/c"
  chmod 777 "$list_folder"
  start_program setpriv --reuid=4323 --regid=4323 --groups=4322 "$phonelist"
  type_entry "gamma"
  click_add
  expect_list "alpha" "beta" "gamma"
  [[ $(stat -c %u:%g:%a "$list") == 4323:4322:660 ]] || fail "the list is now $(stat -c %u:%g:%a "$list")"
  ! grep -q "not locked" "$work/app.log" || fail "the group's user could not lock: $(cat "$work/app.log")"
  close_program 0
fi
echo "end-to-end, the list kept: passed"
