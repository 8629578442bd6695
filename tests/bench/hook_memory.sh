#!/usr/bin/env bash
# The private memory a hooked process gains from TrevixH.dll, against a hook
# library that does nothing (hook_memory_bench.cpp).
#   hook_memory.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
export TRV_TIMEOUT="${TRV_TIMEOUT:-900}"
source "$(dirname "$0")/../../scripts/testbed.sh"

program="$TRV_WIN_BUILD/tests/bench/hook_memory_bench.exe"
[ -f "$program" ] || testbed_die "no $program (the cross build makes it)"
testbed_start
cd "$TESTBED_C/Trevalis"
testbed_wine "$program" | tr -d '\r'
