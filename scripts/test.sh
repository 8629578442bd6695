#!/usr/bin/env bash
# `make test`: every CTest entry of the native build folder. Where this machine
# cannot run 32-bit x86 code, the entries labelled wine32 (the 32-bit build in
# 32-bit Wine) are left out and one line says so; the 64-bit build's Wine tests
# and scenarios, the native levels and every static check still run.
#   scripts/test.sh <native build folder> <jobs>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
native="$1" jobs="$2"
cd "$native" || exit 1

if why="$("$here/wine-arch.sh" can-run-32)"; then
  ctest --output-on-failure -j"$jobs"
  exit $?
fi
ctest --output-on-failure -j"$jobs" -LE wine32
rc=$?
echo "not run here: the 32-bit build's Wine tests and scenarios (label wine32): $why"
exit $rc
