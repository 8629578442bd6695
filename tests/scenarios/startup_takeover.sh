#!/usr/bin/env bash
# The control program dies while another process still holds the block: the
# next start takes the block over as it is (recent entries and icon areas
# are not cleared or reloaded; the favourites region is rewritten by the
# start's own compile) and ignores -cf.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

testbed_wine "$probe" prepare-settings default 7 'C:\one' || scn_fail "no settings file"
testbed_wine "$probe" prepare-settings 'C:\cfgB' 8 || scn_fail "no settings file"
testbed_wine_bg Trevix.exe
first=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 7 || scn_fail "first start"

testbed_wine_bg "$probe" hold
holder=$TESTBED_BG_PID
testbed_wine "$probe" mark-block || scn_fail "cannot mark the block"
testbed_wine "$probe" kill-control || scn_fail "cannot end the first program"
testbed_wait "$first" 10

testbed_wine_bg Trevix.exe -cf 'C:\cfgB'
second=$TESTBED_BG_PID
testbed_wine "$probe" expect-marks || scn_fail "the block was not taken over as it was"
testbed_wine "$probe" expect-pixels 7 || scn_fail "-cf was honoured on a takeover"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$second" 10 || scn_fail "the second program did not end cleanly (exit $?)"
testbed_wine "$probe" release
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
scn_pass
