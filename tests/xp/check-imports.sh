#!/usr/bin/env bash
# Checks that binaries load on Windows XP: they import only system DLLs that
# XP has, none of the functions listed in missing-on-xp.txt, and ask for a
# subsystem version XP accepts. A 32-bit binary is checked against Windows XP
# SP3 (subsystem at most 5.1); a 64-bit one against Windows XP Professional
# x64 / Server 2003 SP2 x64 (at most 5.2), which also export the functions
# in present-on-xp64.txt.
#   check-imports.sh <program folder>   Trevix.exe, TrevixH.dll, and TrvRes.dll when present
#   check-imports.sh <file>...
# Prints one line per binary; exit code 1 when any check fails.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The x86_64 objdump reads PE32 and PE32+ files; the i686 one only PE32.
OBJDUMP="${OBJDUMP:-x86_64-w64-mingw32-objdump}"
ALLOWED_DLLS=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ole32.dll oleaut32.dll advapi32.dll msvcrt.dll version.dll "
command -v "$OBJDUMP" >/dev/null || { echo "check-imports: $OBJDUMP is missing" >&2; exit 1; }

names() { grep -v '^[[:space:]]*\(#\|$\)' "$1"; }
mapfile -t missing < <(names "$here/missing-on-xp.txt")
present64=" $(names "$here/present-on-xp64.txt" | tr '\n' ' ') "

# is_missing <function> <32|64>
is_missing() {
  local name="$1" bits="$2" pattern
  [ "$bits" = 64 ] && [[ "$present64" == *" $name "* ]] && return 1
  for pattern in "${missing[@]}"; do
    # shellcheck disable=SC2053  # the list holds patterns
    [[ "$name" == $pattern ]] && return 0
  done
  return 1
}

# Prints "bits 32|64", "dll function" for every import, then "subsystem MAJOR MINOR".
read_imports() {
  "$OBJDUMP" -p "$1" | awk '
    /^Magic/ { print "bits", ($0 ~ /PE32\+/) ? 64 : 32 }
    /^MajorSubsystemVersion/ { major = $2 }
    /^MinorSubsystemVersion/ { minor = $2 }
    /^[ \t]*DLL Name:/ { dll = tolower($3); print dll, "-"; next }
    /^[ \t]*$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+/ { print dll, $3 }
    END { print "subsystem", major, minor }'
}

check_binary() {
  local file="$1" dll fn major minor bits=32 limit=1 problems=() dlls=()
  [ -f "$file" ] || { echo "FAIL: $file: no such file"; return 1; }
  local listing
  listing="$(read_imports "$file")" || { echo "FAIL: $file: objdump could not read it"; return 1; }
  while read -r dll fn minor; do
    if [ "$dll" = bits ]; then
      bits="$fn"
      [ "$bits" = 64 ] && limit=2
    elif [ "$dll" = subsystem ]; then
      major="$fn"
      if [ -z "$major" ] || [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt $limit ]; }; then
        problems+=("subsystem version ${major:-?}.${minor:-?} is above 5.$limit")
      fi
    elif [ "$fn" = - ]; then
      dlls+=("$dll")
      [[ "$ALLOWED_DLLS" == *" $dll "* ]] || problems+=("imports $dll, not a system DLL of the allowed set")
    elif is_missing "$fn" "$bits"; then
      problems+=("imports $fn from $dll, missing on Windows XP$([ "$bits" = 64 ] && echo ' x64')")
    fi
  done <<<"$listing"
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $file ($bits-bit; ${dlls[*]:-no imports})"
    return 0
  fi
  local p
  for p in "${problems[@]}"; do
    echo "FAIL: $file: $p"
  done
  return 1
}

[ $# -ge 1 ] || { echo "usage: check-imports.sh <program folder> | <file>..." >&2; exit 2; }
files=()
if [ $# -eq 1 ] && [ -d "$1" ]; then
  files=("$1/Trevix.exe" "$1/TrevixH.dll")
  [ -f "$1/TrvRes.dll" ] && files+=("$1/TrvRes.dll")
else
  files=("$@")
fi

status=0
for f in "${files[@]}"; do
  check_binary "$f" || status=1
done
exit $status
