# The first start of an installed phone list command by a new user, as the tests of an
# installation share it. Source it after tests/endtoend/session.sh, with a display started.
#
#   first_start COMMAND   starts COMMAND for a user with an empty home and nothing else set,
#                         adds an entry at the first click and checks that the list file holds
#                         it; the error box is captioned after the program; closes the window.
#                         A function after_first_add, when defined, runs right after the add.

first_start() {
  step="first start of $1"
  export HOME=$work/new-user
  mkdir "$HOME"
  unset PHONELIST_DRIVE_C XDG_DATA_HOME
  list=$HOME/.local/share/phonelist/c/tolmar/ruvo.dat
  start_program "$1"

  step="the first add of a new user"
  type_entry "Ann 555 0100"
  click_add
  expect_list "Ann 555 0100"
  if declare -F after_first_add >/dev/null; then after_first_add; fi

  step="the error box's caption"
  click_delete # nothing is selected
  answer_box phonelist Return
  expect_unchanged_list "Ann 555 0100"

  step="close the window"
  close_program 0
}
