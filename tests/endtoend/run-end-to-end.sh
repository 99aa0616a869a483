#!/usr/bin/env bash
# The end-to-end test: starts the built phone list program on a real X server (Xvfb) and uses
# it as a person would, through X input events: it types entries, clicks the buttons and the
# list, answers the error box and closes the window. After each step it checks the list file.
# It also checks what the window tells the window manager of its frame.
#
# Usage: run-end-to-end.sh PHONELIST CLOSE-WINDOW
set -euo pipefail

phonelist=$1
close_window=$2

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../support/drive.sh"
start_xvfb

# Drive C: of a fresh installation, prepared as the run command does: the program names the
# list's folder (without needing a display), and the folder is made. A list from an earlier run.
step="list folder"
prepare_drive "$phonelist" "$work/c" || fail "--list-folder failed"
[[ $list_folder == "$work/c/tolmar" ]] || fail "--list-folder printed \"$list_folder\""
step="start-up"
printf 'Zed 1\r\n' >"$list"

start_program "$phonelist"

# A dialog frame: moved and closed, never resized, minimised or maximised. The Motif hints are
# flags (functions 0x1, decorations 0x2), functions (resize 0x2, move 0x4, minimise 0x8,
# maximise 0x10, close 0x20) and decorations (border 0x2, resize handle 0x4, title 0x8, menu
# 0x10, minimise 0x20, maximise 0x40).
step="the window's frame"
hints=$(window_property _MOTIF_WM_HINTS)
[[ $hints == "0x3, 0x24, 0x1a, 0x0, 0x0" ]] || fail "the frame's Motif hints are \"$hints\""
size_hints=$(window_property WM_NORMAL_HINTS)
[[ $size_hints == *"minimum size: 573 by 175"* && $size_hints == *"maximum size: 573 by 175"* ]] ||
  fail "the window's size hints are: $size_hints"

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
answer_box phonelist Return
expect_unchanged_list "Xavier 9" "Carl 3"

step="close the window"
close_program 0
expect_list "Xavier 9" "Carl 3"
echo "end-to-end: passed"
