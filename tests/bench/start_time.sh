#!/usr/bin/env bash
# Trevix.exe's start to its tray icon, against a minimal dialog program's
# start to its window, the two taking turns (start_bench.cpp).
#   start_time.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
export TRV_TIMEOUT="${TRV_TIMEOUT:-900}"
source "$(dirname "$0")/../../scripts/testbed.sh"

program="$TRV_WIN_BUILD/tests/bench/start_bench.exe"
[ -f "$program" ] || testbed_die "no $program (the cross build makes it)"
testbed_start
cd "$TESTBED_C/Trevalis"
testbed_wine "$program" | tr -d '\r'
