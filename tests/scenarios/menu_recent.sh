#!/usr/bin/env bash
# The Recent menu in Wine's notepad Open dialog, with "name.txt" typed in its
# box: it lists the recorded folders with the accelerators &1..&9, &A; the
# tenth folder is chosen by its key A. Sorted, the first item (key 1) is the
# alphabetically first folder, not the first entry. With RecentFromWin the
# control window is asked to refresh the list before the menu is built, and
# the menu shows the refreshed list.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
dirs=()
for i in 0 1 2 3 4 5 6 7 8 9; do
  mkdir -p "$TESTBED_C/R$i"
  dirs+=("C:\\R$i\\")
done
mkdir -p "$TESTBED_C/Zeta" "$TESTBED_C/alpha" "$TESTBED_C/Mid" "$TESTBED_C/Refreshed"

testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

menu recent num "${dirs[@]}" || scn_fail "could not set the recent list"
menu_choose RECENT 10 a
menu expect-dialog "$dialog" 'C:\R9' name.txt || scn_fail "key A did not choose the tenth folder"
menu_choose RECENT 10 3
menu expect-dialog "$dialog" 'C:\R2' name.txt || scn_fail "key 3 did not choose the third folder"

menu recent num sort 'C:\Zeta\' 'C:\alpha\' 'C:\Mid\' || scn_fail "could not set the recent list"
menu_choose RECENT 3 1
menu expect-dialog "$dialog" 'C:\alpha' name.txt || scn_fail "the first sorted item is not alpha"
menu_choose RECENT 3 3
menu expect-dialog "$dialog" 'C:\Zeta' name.txt || scn_fail "the last sorted item is not Zeta"
menu_choose RECENT 3 down down return
menu expect-dialog "$dialog" 'C:\Mid' name.txt || scn_fail "the second sorted item is not Mid"

menu recent num fromwin 'C:\Zeta\' 'C:\Mid\' || scn_fail "could not set the recent list"
menu_choose RECENT 3 1
menu expect-command "$CMD_RECENT_FROM_WIN" 1 || scn_fail "the refresh was not asked for"
menu expect-dialog "$dialog" 'C:\Refreshed' name.txt || scn_fail "the menu did not show the refreshed list"

menu close "$dialog" || scn_fail "the dialog did not close"
menu_stop
scn_pass
