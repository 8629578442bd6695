#!/usr/bin/env bash
# Renders icons and cursors as one enlarged PNG sheet for review:
#   tools/icon-preview.sh OUT.png [BACKGROUND] FILE.ico|FILE.cur...
# Each file is a row; each image of the file is shown at 8x and 1x on BACKGROUND
# (default: the classic button face, where the title-bar buttons appear).
set -euo pipefail
out=$1; shift
bg="#d4d0c8"
case ${1:-} in \#*|none) bg=$1; shift ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=()
for f in "$@"; do
  name=$(basename "$f")
  mkdir -p "$work/$name"
  icotool -x -o "$work/$name" "$f"
  tiles=()
  for png in $(ls "$work/$name"/*.png | sort -V); do
    big="$png.big.png"
    convert "$png" -filter point -resize 800% -background "$bg" -flatten "$big"
    small="$png.small.png"
    convert "$png" -background "$bg" -flatten "$small"
    tiles+=("$big" "$small")
  done
  convert "${tiles[@]}" -bordercolor white -border 4 -background white -gravity center +append "$work/$name.row.png"
  rows+=("$work/$name.row.png")
done
convert "${rows[@]}" -bordercolor white -border 4 -background white -gravity west -append "$out"
