#!/usr/bin/env bash
# The shipped TrevixH.dll keeps its resources read-only (shared between the
# hooked processes), also after the program folder's strip.
#   check-readonly.sh <program folder>
set -uo pipefail
dll="$1/TrevixH.dll"
[ -f "$dll" ] || { echo "no $dll"; exit 1; }
# The x86_64 objdump reads 32-bit and 64-bit images alike.
flags=$(x86_64-w64-mingw32-objdump -h "$dll" | grep -A1 ' \.rsrc ' | tail -1)
echo ".rsrc: $flags"
[[ "$flags" == *READONLY* ]]
