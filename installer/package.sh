#!/usr/bin/env bash
# Packages a program folder for users: <out>/Trevalis-<version>.zip and the
# installer <out>/Trevalis-<version>-setup.exe (NSIS); for a folder of 64-bit
# binaries <out>/Trevalis-x64-<version>.zip and Trevalis-x64-<version>-setup.exe,
# a 64-bit installer. The version comes from resources/version.h unless given.
#   installer/package.sh <program folder> <out folder> [version]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dist="$(realpath "$1")"
out="$(realpath -m "$2")"
version="${3:-$(sed -n 's/^#define TRV_VERSION_TEXT "\(.*\)"$/\1/p' "$here/../resources/version.h")}"
[ -f "$dist/Trevix.exe" ] || { echo "package: no program folder at $dist" >&2; exit 1; }
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "package: bad version '$version'" >&2; exit 1; }
command -v makensis >/dev/null || { echo "package: makensis is missing (scripts/setup.sh installs nsis)" >&2; exit 1; }
command -v zip >/dev/null || { echo "package: zip is missing (scripts/setup.sh installs it)" >&2; exit 1; }
mkdir -p "$out"

# The bitness of the package is the bitness of its program.
name=Trevalis
x64=()
magic="$(x86_64-w64-mingw32-objdump -p "$dist/Trevix.exe" | awk '/^Magic/ {print $3}')" ||
  { echo "package: cannot read $dist/Trevix.exe" >&2; exit 1; }
if [ "$magic" = "(PE32+)" ]; then
  name=Trevalis-x64
  x64=(-DX64)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -n "${TRV_PACKAGE_KEEP:-}" ] && trap - EXIT && echo "package: work files in $work" >&2

# What the installer puts into $INSTDIR, and the uninstaller's matching list:
# exactly these files, then their folders when empty, deepest first.
nsis_path() { printf '%s' "${1//\//\\}"; }
{
  (cd "$dist" && find . -type d | sort) | while read -r d; do
    d="${d#./}"; d="${d#.}"
    echo "SetOutPath \"\$INSTDIR$( [ -n "$d" ] && printf '\\%s' "$(nsis_path "$d")")\""
    (cd "$dist" && find "./$d" -maxdepth 1 -type f | sort) | while read -r f; do
      echo "File \"$dist/${f#./}\""
    done
  done
} >"$work/files.nsh"
{
  (cd "$dist" && find . -type f | sort) | while read -r f; do
    echo "StrCpy \$0 \"\$INSTDIR\\$(nsis_path "${f#./}")\""
    echo "Call un.RemoveProgramFile"
  done
  (cd "$dist" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    echo "RMDir /REBOOTOK \"\$INSTDIR\\$(nsis_path "${d#./}")\""
  done
} >"$work/unfiles.nsh"

# The program's own icon for the setup program and the uninstaller.
icon=()
if command -v wrestool >/dev/null && wrestool -x -t 14 -n 128 "$dist/TrvRes.dll" >"$work/app.ico" 2>/dev/null &&
  [ -s "$work/app.ico" ]; then
  icon=("-DICON=$work/app.ico")
fi

setup="$out/$name-$version-setup.exe"
makensis -V2 -NOCD "-DVERSION=$version" "-DOUTFILE=$setup" "-DFILES=$work/files.nsh" \
  "-DUNFILES=$work/unfiles.nsh" "${icon[@]}" "${x64[@]}" "$here/trevalis.nsi" >"$work/makensis.log" ||
  { cat "$work/makensis.log" >&2; exit 1; }

zipfile="$out/$name-$version.zip"
rm -f "$zipfile"
mkdir -p "$work/zip"
cp -r "$dist" "$work/zip/$name"
(cd "$work/zip" && zip -q -r -X "$zipfile" "$name")
echo "$setup"
echo "$zipfile"
