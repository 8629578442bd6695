#!/usr/bin/env bash
# Sizes of the shipped binaries as the program folder holds them (stripped),
# and the writable pages of TrevixH.dll's image (its data, zeroed data and
# import addresses), which Windows charges to every process it is loaded into.
#   file_sizes.sh <cross build folder> <native build folder>
set -uo pipefail
dist="${TRV_DIST:-$1/dist/Trevalis}"
for pair in size_hook:TrevixH.dll size_exe:Trevix.exe; do
  key="${pair%%:*}" file="$dist/${pair#*:}"
  [ -f "$file" ] || { echo "file sizes: no $file (the cross build makes it)" >&2; exit 1; }
  bytes="$(stat -c %s "$file")"
  printf '%-12s %8d bytes\n' "${pair#*:}" "$bytes"
  awk -v k="$key" -v b="$bytes" 'BEGIN { printf "FIGURE %s %.1f - KB\n", k, b / 1024 }'
done

# objdump -h: a line per section (index, name, size, ...) followed by its flags.
pages=0
while read -r _ name size _ && read -r flags; do
  [[ "$flags" == *ALLOC* && "$flags" != *READONLY* && "$flags" != *SHARED* ]] || continue
  echo "TrevixH.dll $name: $((0x$size)) bytes, writable"
  pages=$((pages + (0x$size + 4095) / 4096))
done < <(x86_64-w64-mingw32-objdump -h "$dist/TrevixH.dll" | grep -A1 -E '^ +[0-9]+ ')
echo "FIGURE hook_writable $((pages * 4)) - KB"
