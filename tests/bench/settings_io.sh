#!/usr/bin/env bash
# Save and load of settings.cfg with 32 recent folders and 64 exceptions,
# against writing the same bytes with stdio to a temporary file that replaces
# the old one and reading them back (settings_bench.cpp).
#   settings_io.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
export TRV_TIMEOUT="${TRV_TIMEOUT:-900}"
source "$(dirname "$0")/../../scripts/testbed.sh"

program="$TRV_WIN_BUILD/tests/bench/settings_bench.exe"
[ -f "$program" ] || testbed_die "no $program (the cross build makes it)"
testbed_start
cd "$TESTBED_C/Trevalis"
testbed_wine "$program" | tr -d '\r'
