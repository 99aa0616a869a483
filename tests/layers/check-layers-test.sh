#!/usr/bin/env bash
# The layer check on small trees: it passes includes that stay in their layer or go down, and
# fails an include that climbs to a layer above with "../" (one that names the layer is the
# compiler's to refuse: the probes beside this script); among the platform's groups it fails an
# include that closes a circle, named or climbing. The tree's controls group already includes from
# its lists group. An example climbs to nothing of the tree, nor does the widget's installed
# header, and the Designer plugin climbs only to the widget in component.
# Usage: check-layers-test.sh CHECK-LAYERS
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A tree whose one file, at path, includes include; the check's verdict on it.
verdict() {
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/platform/lists" "$tree/platform/controls" "$tree/component/widget" "$tree/app" "$tree/tools/formconv"
  touch "$tree/platform/lists/TStrings.h" "$tree/component/TQuorvel.h" "$tree/app/ListFile.h" \
        "$tree/tools/formconv/FormText.h" "$tree/component/widget/QuorvelListBox.h"
  printf '#include "platform/lists/TStrings.h"\n' >"$tree/platform/controls/TListBox.h"
  mkdir -p "$(dirname "$tree/$1")"
  printf '#include <vector>\n#include "%s"\n' "$2" >"$tree/$1"
  if "$check" "$tree" 2>/dev/null; then echo pass; else echo fail; fi
}

while read -r expected path include; do
  [[ -z $expected || $expected == \#* ]] && continue
  got=$(verdict "$path" "$include")
  [[ $got == "$expected" ]] || fail "$path including \"$include\": $got, expected $expected"
done <<'CASES'
pass platform/files/DosPath.cpp    platform/lists/TStrings.h
pass platform/lists/TStringList.h  TStrings.h
pass component/TQuorvel.cpp        ../platform/lists/TStrings.h
pass app/TForm1.h                  ../component/TQuorvel.h
fail platform/files/DosPath.cpp    ../../app/ListFile.h
fail platform/files/DosPath.cpp    ../../component/TQuorvel.h
fail platform/files/DosPath.cpp    ../../tools/formconv/FormText.h
fail component/TQuorvel.cpp        ../app/ListFile.h
fail app/TForm1.cpp                ../tools/formconv/FormText.h
pass platform/forms/TForm.h        platform/controls/TListBox.h
pass platform/controls/TEdit.h     ../lists/TStrings.h
fail platform/lists/TStrings.cpp   platform/controls/TListBox.h
fail platform/lists/TStrings.cpp   ../controls/TListBox.h
pass examples/list/main.cpp        quorvel/QuorvelListBox.h
fail examples/list/main.cpp        ../../component/widget/QuorvelListBox.h
fail examples/list/main.cpp        ../../platform/lists/TStrings.h
pass component/widget/QuorvelListBox.cpp  ../TQuorvel.h
fail component/widget/QuorvelListBox.h    ../TQuorvel.h
pass component/designer/Plugin.cpp ../widget/QuorvelListBox.h
fail component/designer/Plugin.cpp ../TQuorvel.h
fail component/designer/Plugin.cpp ../../platform/lists/TStrings.h
CASES
echo "check-layers: every case as expected"
