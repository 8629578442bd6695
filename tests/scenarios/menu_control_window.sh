#!/usr/bin/env bash
# hwndControl names a window that is not the control window (as a stale
# handle, reused by another program, would): the menus of notepad's Open
# dialog send and post it nothing and never bring it forward. Once the block
# names the control window again, its commands reach it.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
menu recent fromwin 'C:\Beta\' || scn_fail "could not set the recent list"
testbed_wine_bg "$MENU_EXE" control decoy
decoy=$TESTBED_BG_PID
menu expect-window "menu decoy" >/dev/null || scn_fail "no decoy window"
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

# Items: Alpha, Beta, Sub >, (favourite separator), Tool, separator, Add, Close.
menu_choose FAVORITES -1 up return
menu expect-command 1 0 "menu decoy" || scn_fail "the closing command went to the decoy"
menu expect-foreground "$dialog" || scn_fail "the decoy was brought forward"
menu_choose FAVORITES -1 up up return
menu expect-command 9 0 "menu decoy" || scn_fail "the add request went to the decoy"
menu_choose RECENT -1 escape
menu expect-command "$CMD_RECENT_FROM_WIN" 0 "menu decoy" || scn_fail "the refresh was asked of the decoy"

menu point-control "menu control" || scn_fail "cannot name the control window again"
menu_choose FAVORITES -1 up return
menu expect-command 1 1 || scn_fail "the closing command did not reach the control window"
menu expect-foreground control || scn_fail "the control window did not come forward"

menu close "$dialog" || scn_fail "the dialog did not close"
menu close "menu decoy" >/dev/null
testbed_wait "$decoy" 10 || scn_fail "the decoy did not end (exit $?)"
menu_stop
scn_pass
