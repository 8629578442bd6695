#!/usr/bin/env bash
# Checks that binaries load on Windows XP SP3: they import only system DLLs
# that XP has, none of the functions listed in missing-on-xp.txt, and ask for
# a subsystem version of at most 5.1.
#   check-imports.sh <program folder>   Trevix.exe, TrevixH.dll, and TrvRes.dll when present
#   check-imports.sh <file>...
# Prints one line per binary; exit code 1 when any check fails.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OBJDUMP="${OBJDUMP:-i686-w64-mingw32-objdump}"
ALLOWED_DLLS=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ole32.dll oleaut32.dll advapi32.dll msvcrt.dll version.dll "
command -v "$OBJDUMP" >/dev/null || { echo "check-imports: $OBJDUMP is missing" >&2; exit 1; }

mapfile -t missing < <(grep -v '^[[:space:]]*\(#\|$\)' "$here/missing-on-xp.txt")

is_missing_on_xp() {
  local name="$1" pattern
  for pattern in "${missing[@]}"; do
    # shellcheck disable=SC2053  # the list holds patterns
    [[ "$name" == $pattern ]] && return 0
  done
  return 1
}

# Prints "dll function" for every import, then "subsystem MAJOR MINOR".
read_imports() {
  "$OBJDUMP" -p "$1" | awk '
    /^MajorSubsystemVersion/ { major = $2 }
    /^MinorSubsystemVersion/ { minor = $2 }
    /^[ \t]*DLL Name:/ { dll = tolower($3); print dll, "-"; next }
    /^[ \t]*$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+/ { print dll, $3 }
    END { print "subsystem", major, minor }'
}

check_binary() {
  local file="$1" dll fn major minor problems=() dlls=()
  [ -f "$file" ] || { echo "FAIL: $file: no such file"; return 1; }
  local listing
  listing="$(read_imports "$file")" || { echo "FAIL: $file: objdump could not read it"; return 1; }
  while read -r dll fn minor; do
    if [ "$dll" = subsystem ]; then
      major="$fn"
      if [ -z "$major" ] || [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
        problems+=("subsystem version ${major:-?}.${minor:-?} is above 5.1")
      fi
    elif [ "$fn" = - ]; then
      dlls+=("$dll")
      [[ "$ALLOWED_DLLS" == *" $dll "* ]] || problems+=("imports $dll, not a system DLL of the allowed set")
    elif is_missing_on_xp "$fn"; then
      problems+=("imports $fn from $dll, missing on Windows XP")
    fi
  done <<<"$listing"
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $file (${dlls[*]:-no imports})"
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
