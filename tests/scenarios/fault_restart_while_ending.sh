#!/usr/bin/env bash
# Notepad dies with its Recent menu open (the busy count it raised stays),
# Trevix is told to quit and waits for that count, and Trevix is started
# again meanwhile (as a script that runs -quit and then starts it does): the
# new start waits for the first program to end, then serves dialogs with
# hooks of its own that the first program's release leaves alone (a new
# notepad's Open dialog gets its buttons), with the count cleared. A window
# rolled up while the first program waited is unrolled before its hooks go.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/fault.sh"

fault_start
first=$FAULT_TREVIX
testbed_wine_bg "$fault" roll-up-when-ending
roller=$TESTBED_BG_PID
testbed_wine "$fault" expect-rolled 'fault roll-up' 0 || scn_fail "the roll-up window got no buttons"

menu_click RECENT
menu keys 2 || scn_fail "the Recent menu did not open"
testbed_wine "$fault" expect-busy 1 || scn_fail "the open menu is not counted"
testbed_wine "$fault" kill-process-of "$MENU_WINDOW" || scn_fail "notepad could not be killed"

testbed_wine_bg Trevix.exe -quit
quitter=$TESTBED_BG_PID
testbed_wine "$fault" expect-quitting || scn_fail "the first program did not begin to end"
testbed_wine_bg Trevix.exe
second=$TESTBED_BG_PID
kill -0 "$first" 2>/dev/null || scn_fail "the first program ended before the second start"
testbed_wine "$fault" expect-rolled 'fault roll-up' 1 || scn_fail "the window did not roll up while the first program ended"
testbed_wait "$first" 30 || scn_fail "the first program did not end (exit $?)"
testbed_wait "$quitter" 10 || scn_fail "-quit did not end cleanly"
testbed_wine "$fault" expect-rolled 'fault roll-up' 0 || scn_fail "the window rolled up meanwhile was left rolled up"
menu close 'fault roll-up' || scn_fail "the roll-up window did not close"
testbed_wait "$roller" 10 || scn_fail "the roll-up window's program failed (exit $?)"

testbed_wine "$probe" expect-pixels 7 || scn_fail "the second program did not come up"
kill -0 "$second" 2>/dev/null || scn_fail "the second program ended"
testbed_wine_bg notepad
menu_window notepad-dialog other.txt >/dev/null || scn_fail "the second program's hooks do not serve a new dialog"
menu close "$MENU_WINDOW" || scn_fail "the new dialog did not close"
testbed_wine "$fault" expect-busy 0 || scn_fail "the leaked busy count was not cleared"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$second" 20 || scn_fail "the second program did not end cleanly (exit $?)"
scn_pass
