#!/usr/bin/env bash
# Compile time of the favourites menu for a store of 1,000 favourites (half
# shortcuts, half text favourites, three levels) against the time to only
# open and read those 1,000 files and shortcuts (fav_compile_bench.cpp).
#   favorites_compile.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
export TRV_TIMEOUT="${TRV_TIMEOUT:-900}"
source "$(dirname "$0")/../../scripts/testbed.sh"

program="$TRV_WIN_BUILD/tests/bench/fav_compile_bench.exe"
[ -f "$program" ] || testbed_die "no $program (the cross build makes it)"
testbed_start
cd "$TESTBED_C/Trevalis"
testbed_wine "$program" | tr -d '\r'
