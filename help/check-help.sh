#!/usr/bin/env bash
# Checks the compiled help file: every topic the program opens is in it,
# with the pop-up window type; the pages' links lead to pages in it; the
# context-help texts and their numbers name the same topics, each number a
# dialog template's (template * 65536 + control id).
#   check-help.sh <trevix.chm> <help source folder> <topic>...
set -uo pipefail
chm="$1" src="$2"
shift 2
fail=0
bad() {
  echo "help: $*" >&2
  fail=1
}

command -v chmls >/dev/null || { echo "help: chmls is missing (fp-utils)" >&2; exit 1; }
[ -f "$chm" ] || { echo "help: no $chm (the cross build compiles it)" >&2; exit 1; }
files="$(chmls -n list "$chm" 2>/dev/null)"
has() { grep -qx "$1" <<<"$files"; }

for topic in "$@"; do
  has "/html/$topic.html" || bad "topic html/$topic.html is not in the help file"
done
for f in /cshelp.txt /cshelp.h /html/trevix.css /toc.hhc /index.hhk; do
  has "$f" || bad "$f is not in the help file"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmls extract "$chm" /#STRINGS "$work/strings" >/dev/null 2>&1
for window in main popup; do
  tr '\0' '\n' <"$work/strings" | grep -qx "$window" || bad "window type $window is not defined"
done

# Links between pages, in the compiled copies.
for page in $(grep '^/html/.*\.html$' <<<"$files"); do
  chmls extract "$chm" "$page" "$work/page" >/dev/null 2>&1 || { bad "cannot read $page"; continue; }
  for target in $(grep -o 'href="[^"#:]*"' "$work/page" | sed 's/href="\(.*\)"/\1/'); do
    has "/html/$target" || bad "$page links to $target, which is not in the help file"
  done
done
for sitemap in toc.hhc index.hhk; do
  for target in $(grep -o 'name="Local" value="[^"]*"' "$src/$sitemap" | sed 's/.*value="\(.*\)"/\1/'); do
    has "/$target" || bad "$sitemap names $target, which is not in the help file"
  done
done

# Context help: the same names in both files, numbers of known templates, no number twice.
templates=" 100 102 144 145 146 148 153 155 156 160 "
topics="$(sed -n 's/^\.topic \([A-Za-z0-9_]*\)\r\?$/\1/p' "$src/cshelp.txt" | sort)"
defines="$(sed -n 's/^#define \([A-Za-z0-9_]*\) [0-9]*\r\?$/\1/p' "$src/cshelp.h" | sort)"
[ -n "$topics" ] || bad "cshelp.txt has no topics"
[ "$topics" = "$defines" ] || bad "cshelp.txt and cshelp.h name different topics: $(diff <(echo "$topics") <(echo "$defines") | grep '^[<>]' | tr '\n' ' ')"
while read -r _ name number; do
  template=$((number >> 16))
  [[ "$templates" == *" $template "* ]] || bad "$name: $number is not a number of a dialog template's control"
done < <(grep '^#define ' "$src/cshelp.h")
dups="$(awk '/^#define /{print $3}' "$src/cshelp.h" | sort | uniq -d)"
[ -z "$dups" ] || bad "numbers used twice in cshelp.h: $dups"
[ "$(grep -c '^\.topic ' "$src/cshelp.txt")" = "$(echo "$topics" | uniq | wc -l)" ] ||
  bad "a topic appears twice in cshelp.txt"

[ $fail -eq 0 ] && echo "help: $chm is complete"
exit $fail
