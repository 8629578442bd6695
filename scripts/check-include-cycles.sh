#!/usr/bin/env bash
# Fails when the sources under a folder include each other in a circle.
# A header and the source of the same name are one unit (X.h and X.cpp):
# X.cpp including Y.h and Y.cpp including X.h is a circle. An include is
# found beside the including file or, by its name, anywhere under the folder
# (the build puts every folder on the include path); includes that name no
# file of the folder (system headers, the resource ids) are left out.
#   scripts/check-include-cycles.sh <folder>
set -euo pipefail
root="${1:?usage: check-include-cycles.sh <folder>}"
cd "$root"

mapfile -t files < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort)
declare -A byName
for f in "${files[@]}"; do
  name="${f##*/}"
  if [ -n "${byName[$name]:-}" ]; then
    echo "check-include-cycles: $name is there twice (${byName[$name]}, $f)" >&2
    exit 2
  fi
  byName[$name]="$f"
done

edges=""
for f in "${files[@]}"; do
  edges+="${f%.*} ${f%.*}"$'\n'
done
# One pass over every file: "file:included" for each quoted include.
while IFS=: read -r f included; do
  unit="${f%.*}"
  dir="${f%/*}"
  [ "$dir" = "$f" ] && dir=.
  if [ -f "$dir/$included" ]; then
    target="$(realpath --relative-to=. "$dir/$included")"
  elif [ "$included" = "${included##*/}" ] && [ -n "${byName[$included]:-}" ]; then
    target="${byName[$included]}"
  else
    continue
  fi
  [ "${target%.*}" = "$unit" ] || edges+="$unit ${target%.*}"$'\n'
done < <(grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" |
           sed 's/^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1:\2/')

if ! loops="$(printf '%s' "$edges" | tsort 2>&1 >/dev/null)"; then
  echo "Include circles under $root (X stands for X.h with X.cpp):"
  echo "$loops" | sed -e "s/^.*input contains a loop:/circle:/" -e "s/^tsort: /  /"
  exit 1
fi
echo "No include circle under $root (${#files[@]} files)."
