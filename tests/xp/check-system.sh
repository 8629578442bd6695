#!/usr/bin/env bash
# Checks that 32-bit binaries load on one of the older systems the product
# serves: every imported function is on the allow-list imports-by-system.txt
# for that binary and present on that system, every DLL is one the system
# has, and the headers ask for versions its loader accepts.
#   check-system.sh <system> <program folder>   Trevix.exe, TrevixH.dll, and TrvRes.dll when present
#   check-system.sh <system> <file>...
# <system>: win95 (with Internet Explorer 4's shell and common controls),
# win98, winme, nt4 (NT 4.0 SP6), win2k. Windows XP has check-imports.sh.
# A binary is taken as exe, hook, res or setup by its name (Trevix.exe,
# TrevixH.dll, TrvRes.dll, *setup.exe); any other file is held to the
# systems' facts only. Prints one line per binary; exit code 1 when any
# check fails.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OBJDUMP="${OBJDUMP:-x86_64-w64-mingw32-objdump}"
LIST="${TRV_IMPORTS_LIST:-$here/imports-by-system.txt}"
command -v "$OBJDUMP" >/dev/null || { echo "check-system: $OBJDUMP is missing" >&2; exit 1; }
[ $# -ge 2 ] || { echo "usage: check-system.sh <win95|win98|winme|nt4|win2k> <program folder> | <file>..." >&2; exit 2; }

system="$1"
shift
# What each system accepts in the list's 9x or nt column, and the highest
# subsystem (and OS) version its loader takes. The loaders of 95, 98, ME and
# NT 4.0 refuse an image that asks for a subsystem version above 4.0 ("not a
# valid Win32 application"); Windows 2000 is 5.0.
case "$system" in
  win95) name="Windows 95"; column=9x; accept=" 95 ie4 stub-ok installed "; limit=4.0 ;;
  win98) name="Windows 98"; column=9x; accept=" 95 ie4 98 stub-ok installed "; limit=4.0 ;;
  winme) name="Windows ME"; column=9x; accept=" 95 ie4 98 me stub-ok installed "; limit=4.0 ;;
  nt4) name="Windows NT 4.0 SP6"; column=nt; accept=" nt4 nt4sp4 "; limit=4.0 ;;
  win2k) name="Windows 2000"; column=nt; accept=" nt4 nt4sp4 2000 "; limit=5.0 ;;
  *) echo "check-system: unknown system $system" >&2; exit 2 ;;
esac

# The list as "dll function 9x nt binaries...", without comments.
facts="$(sed 's/#.*//' "$LIST" | awk 'NF >= 5 { printf "%s %s %s %s", tolower($1), $2, $3, $4; for (i = 5; i <= NF; i++) printf " %s", $i; print "" }')"
dups="$(awk '{ print $1, $2 }' <<<"$facts" | sort | uniq -d)"
[ -z "$dups" ] || { echo "check-system: listed twice in $LIST: $dups" >&2; exit 2; }

kind_of() {
  case "$(basename "$1")" in
    Trevix.exe) echo exe ;;
    TrevixH.dll) echo hook ;;
    TrvRes.dll) echo res ;;
    *setup.exe | Un*.exe) echo setup ;;
    *) echo any ;;
  esac
}

# Prints "magic M", "subsystem MAJOR MINOR", "os MAJOR MINOR", "align SECTION FILE" (hex),
# then "dll -" and "dll function" for every import.
read_binary() {
  "$OBJDUMP" -p "$1" | awk '
    /^Magic/ { print "magic", ($0 ~ /PE32\+/) ? 64 : 32 }
    /^MajorSubsystemVersion/ { smaj = $2 } /^MinorSubsystemVersion/ { smin = $2 }
    /^MajorOSystemVersion/ { omaj = $2 } /^MinorOSystemVersion/ { omin = $2 }
    /^SectionAlignment/ { sa = $2 } /^FileAlignment/ { fa = $2 }
    /^[ \t]*DLL Name:/ { dll = tolower($3); print dll, "-"; next }
    /^[ \t]*$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+/ { print dll, $3 }
    END { print "subsystem", smaj, smin; print "os", omaj, omin; print "align", sa, fa }'
}

# Whether version $1.$2 is above $limit.
above_limit() {
  local lmaj="${limit%.*}" lmin="${limit#*.}"
  [ -z "$1" ] || [ "$1" -gt "$lmaj" ] || { [ "$1" -eq "$lmaj" ] && [ "$2" -gt "$lmin" ]; }
}

check_binary() {
  local file="$1" kind listing what a b problems=() dlls=() needs=() fact value users
  [ -f "$file" ] || { echo "FAIL: $file: no such file"; return 1; }
  kind="$(kind_of "$file")"
  listing="$(read_binary "$file")" || { echo "FAIL: $file: objdump could not read it"; return 1; }
  while read -r what a b; do
    case "$what" in
      magic)
        if [ "$a" != 32 ]; then
          echo "FAIL: $file on $name: a 64-bit image: $name runs 32-bit code only"
          return 1
        fi
        continue ;;
      subsystem) above_limit "$a" "$b" && problems+=("subsystem version ${a:-?}.${b:-?} is above $limit") ; continue ;;
      os) above_limit "$a" "$b" && problems+=("OS version ${a:-?}.${b:-?} is above $limit") ; continue ;;
      align)
        # The 9x loader maps only images aligned to its 4 KB pages in memory and
        # to 512-byte sectors in the file.
        a=$((16#${a:-0})) b=$((16#${b:-0}))
        if [ $column = 9x ] && { [ "$a" -lt 4096 ] || [ "$b" -lt 512 ]; }; then
          problems+=("section alignment $a, file alignment $b: $name needs 4096 and 512 at least")
        fi
        continue ;;
    esac
    local dll="$what" fn="$a"
    fact="$(awk -v d="$dll" -v f="$fn" '$1 == d && $2 == f' <<<"$facts")"
    if [ -z "$fact" ]; then
      if [ "$fn" = - ]; then
        problems+=("imports $dll, not on the allow-list")
      else
        problems+=("imports $fn from $dll, not on the allow-list: find where it exists and list it")
      fi
      dlls+=("$dll")
      continue
    fi
    [ "$fn" = - ] && dlls+=("$dll")
    if [ $column = 9x ]; then value="$(awk '{ print $3 }' <<<"$fact")"; else value="$(awk '{ print $4 }' <<<"$fact")"; fi
    users=" $(cut -d' ' -f5- <<<"$fact") "
    local label="$fn from $dll"
    [ "$fn" = - ] && label="$dll"
    if [[ "$accept" != *" $value "* ]]; then
      case "$value" in
        stub) problems+=("imports $label, a stub that fails on $name") ;;
        no) problems+=("imports $label, missing on $name") ;;
        *) problems+=("imports $label, missing on $name (first in $value)") ;;
      esac
    elif [ "$kind" != any ] && [[ "$users" != *" $kind "* ]]; then
      problems+=("imports $label, not confirmed for $(basename "$file") (imports-by-system.txt)")
    else
      case "$value" in
        # What a bare Windows 95 lacks; 98 and ME have it.
        ie4 | installed) [ "$system" = win95 ] && needs+=("$label ($value)") ;;
        stub-ok) needs+=("$label (stub)") ;;
      esac
    fi
  done <<<"$listing"
  if [ ${#problems[@]} -eq 0 ]; then
    local extra=""
    [ ${#needs[@]} -eq 0 ] || extra="; with ${needs[*]}"
    echo "ok: $file on $name (${dlls[*]:-no imports}$extra)"
    return 0
  fi
  local p
  for p in "${problems[@]}"; do
    echo "FAIL: $file on $name: $p"
  done
  return 1
}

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
