#!/usr/bin/env bash
# The 32-bit installer, packed from a program folder as `make dist` packs it,
# checked for every older system by check-system.sh (the uninstaller it
# writes is the same program).
#   check-installer-systems.sh <program folder>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$(dirname "$here")")"
[ -d "${1:-}" ] || { echo "usage: check-installer-systems.sh <program folder>" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$repo/installer/package.sh" "$1" "$work" >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
setup="$(ls "$work"/*-setup.exe 2>/dev/null | head -1)"
[ -n "$setup" ] || { echo "FAIL: no installer was made"; cat "$work/package.log"; exit 1; }
status=0
for system in win95 win98 winme nt4 win2k; do
  "$here/check-system.sh" "$system" "$setup" || status=1
done
exit $status
