#!/usr/bin/env bash
# A closing window records its folder in the recent list under mutex M: held
# elsewhere for good, the list stays unchanged; free, the folder comes in.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_check)" Recent || scn_fail "recent checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
