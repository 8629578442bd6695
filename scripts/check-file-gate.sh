#!/usr/bin/env bash
# Fails when a source of the control program removes or replaces a file
# anywhere but in the file gate (control/shell/FileGate.cpp): no
# DeleteFile, RemoveDirectory, MoveFileEx, CopyFile or SHFileOperation
# outside it. Comments are not read.
#   scripts/check-file-gate.sh <control folder>
set -euo pipefail
root="${1:?usage: check-file-gate.sh <control folder>}"
cd "$root"
calls='\b((DeleteFile|RemoveDirectory|MoveFileEx|MoveFileWithProgress|CopyFile|CopyFileEx|SHFileOperation)[AW]?|ReplaceFile[AW])\s*\('
found="$(find . -type f \( -name '*.cpp' -o -name '*.h' \) ! -path './shell/FileGate.cpp' -print0 |
  xargs -0 grep -nE "$calls" |
  grep -vE '^[^:]+:[0-9]+:\s*//' || true)"
if [ -n "$found" ]; then
  echo "check-file-gate: these remove or replace files outside control/shell/FileGate.cpp:" >&2
  echo "$found" >&2
  exit 1
fi
