#!/usr/bin/env bash
# Sizes of the shipped binaries as the program folder holds them (stripped):
# TrevixH.dll <= 150 KB, Trevix.exe <= 1 MB.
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
