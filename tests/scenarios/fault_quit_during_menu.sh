#!/usr/bin/env bash
# Trevix is told to quit while the Recent menu of notepad's Open dialog is
# open (a hook-library action in progress): ReleaseMsgHooks waits (a few
# seconds at most), so the program is still there once it has begun to end,
# the folder chosen from the menu is reached, and then the program ends.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/fault.sh"

fault_start
program=$FAULT_TREVIX
dialog=$MENU_WINDOW

# Items: one, two. The menu stays open while the program is told to quit.
menu_click RECENT
menu keys 2 || scn_fail "the Recent menu did not open"
testbed_wine_bg Trevix.exe -quit
quitter=$TESTBED_BG_PID
testbed_wine "$fault" expect-quitting || scn_fail "the program did not begin to end"
sleep 1  # give a wrong early return of ReleaseMsgHooks time to show
kill -0 "$program" 2>/dev/null || scn_fail "the program ended while the menu was open"

# Chosen within the few seconds the program waits for it.
menu keys 2 down down return || scn_fail "choosing from the open menu failed"
menu expect-dialog "$dialog" 'C:\two' name.txt || scn_fail "the menu's action did not complete"
testbed_wait "$program" 10 || scn_fail "the program did not end after the menu closed (exit $?)"
testbed_wait "$quitter" 10 || scn_fail "-quit did not end cleanly"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 7' || scn_fail "the program did not save on its way out"
menu close "$dialog" || scn_fail "the dialog did not close"
scn_pass
