#!/usr/bin/env bash
# Window slots: the window that finds the table full is left alone, a slot
# left behind by a killed process is taken again once the table is full, and
# a destroyed window's slot goes to the next window.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_check)" Slots || scn_fail "slots checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
