# The list's files on drive C:, for the scripts that run the built program: the end-to-end
# tests, scripts/ and build-and-run. Source it from bash. The folder is the program's own answer
# (phonelist --list-folder, which needs no display); the names in it are those the program gives
# the list file and what it keeps beside it (app/ListFile.h), each written here once.
#
#   prepare_drive PROGRAM [DRIVE]
#                  makes DRIVE the program's drive C: (exports PHONELIST_DRIVE_C; without DRIVE,
#                  the drive C: the program finds itself), asks PROGRAM for the list's folder,
#                  makes that folder as an installer does, and sets:
#   list_dos_path  the list file as the program names it in what it says
#   list_folder    the folder the list is kept in
#   list           the list file
#   backup         the latest backup
#   lock_file      the lock file beside the list
#   older_backup N prints the Nth older backup (1 to 9)
#   save_leftovers a find -name pattern for what interrupted saves of the list and of its backups
#                  leave under names of their own

list_dos_path='c:\tolmar\ruvo.dat'
list_name=${list_dos_path##*\\}
list_stem=${list_name%.*}
save_leftovers=".$list_stem.*.~save-*"

prepare_drive() {
  if (($# > 1)); then export PHONELIST_DRIVE_C=$2; fi
  list_folder=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --list-folder) || {
    echo "$1 --list-folder failed" >&2
    return 1
  }
  mkdir -p "$list_folder"
  list=$list_folder/$list_name
  backup=$list_folder/$list_stem.bak
  lock_file=$list_folder/.$list_name.lock
}

older_backup() { printf '%s/%s.b%02d\n' "$list_folder" "$list_stem" "$1"; }
