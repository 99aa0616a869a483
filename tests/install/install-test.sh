#!/usr/bin/env bash
# The installed program, as "cmake --install" leaves it in a prefix of the user's choice: the
# files where the desktop looks for them and accepted by its validators, the launcher (it makes
# the list's folder, except for the options that only print, passes every argument on and ends
# with the program's exit code), the first start of a new user under Xvfb, and the removal by the
# install manifest, as doc/packaging.md says.
#
# Usage: install-test.sh CMAKE BUILD-DIR VERSION CLOSE-WINDOW
set -euo pipefail

cmake=$1
build=$2
version=$3
close_window=$4

source "$(dirname "$0")/../endtoend/session.sh"
source "$(dirname "$0")/first-start.sh"

step="install"
prefix="$work/prefix with space"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "$(cat "$work/install.log")"
manifest=$build/install_manifest.txt
expected=(
  bin/phonelist
  libexec/phonelist/phonelist
  share/applications/org.example.phonelist.desktop
  share/metainfo/org.example.phonelist.metainfo.xml
  share/icons/hicolor/32x32/apps/org.example.phonelist.png
  share/icons/hicolor/48x48/apps/org.example.phonelist.png
  share/icons/hicolor/64x64/apps/org.example.phonelist.png
  share/icons/hicolor/128x128/apps/org.example.phonelist.png
  share/icons/hicolor/256x256/apps/org.example.phonelist.png
  share/icons/hicolor/scalable/apps/org.example.phonelist.svg
  share/man/man1/phonelist.1.gz
)
# The sorting list box's library, header and plugin (lib/, include/) are checked by
# quorvel-example-test.sh.
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | grep -v -E '^(lib|include)/' | sort)
[[ $installed == "$(printf '%s\n' "${expected[@]}" | sort)" ]] || fail "installed: $installed"
[[ -x $prefix/bin/phonelist && -x $prefix/libexec/phonelist/phonelist ]] || fail "the commands are not executable"

step="validators"
desktop-file-validate "$prefix/share/applications/org.example.phonelist.desktop" >"$work/check.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/check.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.phonelist.metainfo.xml" >"$work/check.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/check.log")"
appstreamcli validate-tree --no-net "$prefix" >"$work/check.log" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/check.log")"
grep -qx "    <release version=\"$version\" date=\"[0-9-]*\"/>" "$prefix/share/metainfo/org.example.phonelist.metainfo.xml" ||
  fail "the metadata's release is not $version"

step="manual page"
zcat "$prefix/share/man/man1/phonelist.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z 2>"$work/check.log" ||
  fail "groff: $(cat "$work/check.log")"
[[ ! -s $work/check.log ]] || fail "groff warns: $(cat "$work/check.log")"
zcat "$prefix/share/man/man1/phonelist.1.gz" | grep -q "\"phonelist $version\"" || fail "the manual page is not of $version"

# The launcher on its own, without a display. An option that only prints makes nothing on disk,
# in either spelling and wherever it stands, and the program still prints what it asks for.
step="launcher makes nothing for an option that only prints"
export PHONELIST_DRIVE_C="$work/drive c"
without_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
printing=(
  "-h|Usage: phonelist [options]"
  "--help|Usage: phonelist [options]"
  "-help|Usage: phonelist [options]"
  "-v|phonelist $version"
  "--version|phonelist $version"
  "-version|phonelist $version"
  "--list-folder|$PHONELIST_DRIVE_C/tolmar"
  "-list-folder|$PHONELIST_DRIVE_C/tolmar"
  "-platform xcb --version|phonelist $version"
)
for row in "${printing[@]}"; do
  read -r -a arguments <<<"${row%%|*}"
  status=0
  "${without_display[@]}" "$prefix/bin/phonelist" "${arguments[@]}" >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 0 && $(head -n1 "$work/out") == "${row#*|}" ]] ||
    fail "${arguments[*]}: exit code $status, printed: $(cat "$work/out" "$work/err")"
  [[ ! -e $PHONELIST_DRIVE_C ]] || fail "the launcher made $PHONELIST_DRIVE_C for ${arguments[*]}"
done

# Any other start gets the folder first, before the program looks for a display.
step="launcher makes the folder"
status=0
"${without_display[@]}" "$prefix/bin/phonelist" 2>/dev/null || status=$?
[[ $status -eq 1 ]] || fail "exit code $status without a display, expected 1"
[[ -d $PHONELIST_DRIVE_C/tolmar ]] || fail "the launcher did not make the list's folder"

step="launcher passes the arguments and the exit code on"
status=0
"$prefix/bin/phonelist" "two words" >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 2 ]] || fail "exit code $status for an argument, expected 2"
[[ $(head -n1 "$work/err") == "phonelist: Unexpected argument 'two words': the program takes none." ]] ||
  fail "said: $(cat "$work/err")"
unset PHONELIST_DRIVE_C

start_xvfb
first_start "$prefix/bin/phonelist"

# Removal as doc/packaging.md says: every file the manifest names; only empty folders stay.
step="removal by the install manifest"
xargs -d '\n' rm -f -- <"$manifest"
left=$(find "$prefix" -type f)
[[ -z $left ]] || fail "left after the removal: $left"
echo "installed program: passed"
