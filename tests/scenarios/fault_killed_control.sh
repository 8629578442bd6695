#!/usr/bin/env bash
# Trevix is killed while notepad's Open dialog has its buttons: the block
# lives on in notepad, the settings saved before stay as they were, a new
# start takes the block over, loads them and hooks again, the old dialog's
# Recent button still works, a new dialog gets buttons, and the folder the
# old dialog closed in is saved at the end.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/fault.sh"

fault_start
first=$FAULT_TREVIX
dialog=$MENU_WINDOW

# Saved while the first program runs: hiding the window writes settings.cfg.
testbed_wine "$probe" set-pixels 9 && testbed_wine "$probe" hide || scn_fail "cannot change and save"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "hiding did not save"

testbed_wine "$probe" mark-block || scn_fail "cannot mark the block"
testbed_wine "$probe" kill-control || scn_fail "cannot kill the control program"
testbed_wait "$first" 10
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "the kill lost saved settings"

# The new start keeps the block (marks a zeroing start would clear) and
# loads the saved settings into it.
testbed_wine_bg Trevix.exe
second=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 9 || scn_fail "the new start did not come up with the saved settings"
testbed_wine "$probe" expect-marks || scn_fail "the new start did not take the block over"

# The old dialog's slot is still active: its Recent button opens the menu.
# Items: one, two.
menu_choose RECENT 2 down down return
menu expect-dialog "$dialog" 'C:\two' name.txt || scn_fail "the old dialog's Recent button does not work"
menu close "$dialog" || scn_fail "the old dialog did not close"

menu_window notepad-dialog other.txt >/dev/null || scn_fail "a new dialog got no buttons"
menu close "$MENU_WINDOW" || scn_fail "the new dialog did not close"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$second" 20 || scn_fail "the new program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "the end lost a setting"
testbed_wine "$probe" expect-setting default 'C:\two\' || scn_fail "the closed dialog's folder was not saved"
scn_pass
