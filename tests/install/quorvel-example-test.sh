#!/usr/bin/env bash
# The sorting list box as another program gets it: "cmake --install" into a new prefix, then the
# example, a CMake project outside the tree, built against it with find_package(Quorvel 1) and
# run offscreen, sorting both ways; the same program built with pkg-config alone; the library's
# SONAME, and that it exports the widget's interface alone.
#
# Usage: quorvel-example-test.sh CMAKE BUILD-DIR EXAMPLE-SOURCE-DIR [COMPILER-FLAG...]
#   COMPILER-FLAG   what the library was built with that a program linking it needs too (the
#                   sanitizers of the test build)
set -euo pipefail

cmake=$1
build=$2
example=$3
shift 3
flags="$*"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $step: $1" >&2
  exit 1
}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

step="install"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "$(cat "$work/install.log")"
library=$(find "$prefix" -name 'libquorvel.so.*.*' -type f)
[[ -n $library ]] || fail "no libquorvel.so.* under the prefix"
[[ -f $prefix/include/quorvel/QuorvelListBox.h ]] || fail "no header include/quorvel/QuorvelListBox.h"

step="SONAME"
readelf -d "$library" | grep -q 'Library soname: \[libquorvel.so.1\]' || fail "$(readelf -d "$library")"

# Only the widget's names: none of the control's helpers, the platform's classes or ICU's.
step="exported symbols"
nm -DC --defined-only "$library" >"$work/symbols" || fail "nm failed"
grep -q 'QuorvelListBox::setComparison' "$work/symbols" || fail "the widget's interface is not exported"
if grep -v -E ' (QuorvelListBox::|vtable for QuorvelListBox|typeinfo (name )?for QuorvelListBox)' "$work/symbols" >"$work/others"; then
  fail "exported beyond the widget: $(head -20 "$work/others")"
fi

expected="Sort Ascending: Alpha, Bravo, charlie, delta, echo
Sort Descending: echo, delta, charlie, Bravo, Alpha
shown: yes"

step="find_package"
"$cmake" -S "$example" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" \
  >"$work/configure.log" 2>&1 || fail "$(cat "$work/configure.log")"
"$cmake" --build "$work/example" >"$work/build.log" 2>&1 || fail "$(cat "$work/build.log")"
output=$("$work/example/quorvel-example" --print 2>"$work/example.log") || fail "$(cat "$work/example.log")"
[[ $output == "$expected" ]] || fail "the example printed: $output"

step="pkg-config"
pc_dir=$(dirname "$(find "$prefix" -name quorvel.pc)")
pc_flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs quorvel) || fail "pkg-config finds no quorvel"
# shellcheck disable=SC2086 # the flags are words
c++ -std=c++17 -fPIC $flags -o "$work/pc-example" "$example/main.cpp" $pc_flags -Wl,-rpath,"$(dirname "$library")" \
  >"$work/pc.log" 2>&1 || fail "$(cat "$work/pc.log")"
output=$("$work/pc-example" --print 2>"$work/example.log") || fail "$(cat "$work/example.log")"
[[ $output == "$expected" ]] || fail "the example printed: $output"
echo "the installed library: built against by find_package and pkg-config, sorted both ways"
