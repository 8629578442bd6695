#!/usr/bin/env bash
# Proves that check-file-gate.sh catches a removal or replacement outside the
# gate: copies of the control program's sources with one planted call each
# must fail, the copy as it is must pass, and a call in a comment is no call.
#   scripts/check-file-gate-negative.sh <control folder>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
control="${1:?usage: check-file-gate-negative.sh <control folder>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rc=0

check() {  # check EXPECTED(pass|fail) WHAT
  local got=pass
  "$here/check-file-gate.sh" "$work/control" >/dev/null 2>&1 || got=fail
  if [ "$got" != "$1" ]; then
    echo "check-file-gate: $2: $got, wanted $1"
    rc=1
  else
    echo "ok   $2: $got"
  fi
}

for planted in 'DeleteFileA(path.c_str());' 'RemoveDirectoryA(p);' \
  'MoveFileExA(a, b, MOVEFILE_REPLACE_EXISTING);' 'CopyFileA(a, b, FALSE);' \
  'SHFileOperationA(&op);' 'ReplaceFileA(a, b, nullptr, 0, nullptr, nullptr);' \
  'ok = ::DeleteFileW(name);'; do
  rm -rf "$work/control" && cp -r "$control" "$work/control"
  printf '\nvoid Planted() { %s }\n' "$planted" >>"$work/control/favorites/FavoritesDlg.cpp"
  check fail "planted $planted"
done

rm -rf "$work/control" && cp -r "$control" "$work/control"
check pass "the sources as they are"
printf '\n// DeleteFileA(path.c_str()) is what the gate does.\n' >>"$work/control/favorites/FavoritesDlg.cpp"
check pass "a call named in a comment"
exit $rc
