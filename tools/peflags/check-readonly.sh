#!/usr/bin/env bash
# The shipped TrevixH.dll keeps its resources read-only (shared between the
# hooked processes), also after the program folder's strip.
#   check-readonly.sh <program folder>
set -uo pipefail
dll="$1/TrevixH.dll"
[ -f "$dll" ] || { echo "no $dll"; exit 1; }
flags=$(i686-w64-mingw32-objdump -h "$dll" | grep -A1 ' \.rsrc ' | tail -1)
echo ".rsrc: $flags"
[[ "$flags" == *READONLY* ]]
