#!/usr/bin/env bash
# The control program dies while another process holds the block, and its
# window handle in the block comes to name another program's window. A
# second start never hands its command line to that window: -quit leaves it
# alone, a plain start takes the block over.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"
MENU_EXE="$(scn_program scn_menu)"
menu() {
  testbed_wine "$MENU_EXE" "$@"
}

testbed_wine "$probe" prepare-settings default 7 || scn_fail "no settings file"
testbed_wine_bg Trevix.exe
first=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 7 || scn_fail "first start"
testbed_wine_bg "$probe" hold
holder=$TESTBED_BG_PID
testbed_wine "$probe" kill-control || scn_fail "cannot end the first program"
testbed_wait "$first" 10

# Another program's window under the handle the block holds.
testbed_wine_bg "$MENU_EXE" control decoy
decoy=$TESTBED_BG_PID
menu expect-window "menu decoy" >/dev/null || scn_fail "no decoy window"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
kill -0 "$decoy" 2>/dev/null || scn_fail "-quit ended the other program"

testbed_wine_bg Trevix.exe
second=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 7 || scn_fail "the start did not take the block over"
menu expect-command 1 0 "menu decoy" || scn_fail "the start handed its command line to the other program"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$second" 10 || scn_fail "the second program did not end cleanly (exit $?)"
menu close "menu decoy" >/dev/null
testbed_wait "$decoy" 10 || scn_fail "the other program did not end (exit $?)"
testbed_wine "$probe" release
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
scn_pass
