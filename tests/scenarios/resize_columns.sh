#!/usr/bin/env bash
# With the details view and "size the columns to fit their contents" on,
# each column of a file dialog's list is as wide as its contents or its
# header, whichever is wider. Wine's notepad Open dialog sent (from its Recent
# menu) to an empty folder keeps every header readable; in a folder of
# sub-folders the empty Size column keeps its header and the longest name
# shows whole.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
long='A folder with a rather long name'
mkdir -p "$TESTBED_C/Empty" "$TESTBED_C/Dirs/$long" "$TESTBED_C/Dirs/B"
mh set DetailesView 3 || scn_fail "could not set the details view"
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

menu recent 'C:\Empty\' 'C:\Dirs\' || scn_fail "could not set the recent list"
menu_choose RECENT 2 down return
menu expect-dialog "$dialog" 'C:\Empty' name.txt || scn_fail "the dialog did not go to the empty folder"
mh expect-columns "$dialog" || scn_fail "the empty folder's columns are narrower than their headers"
menu_choose RECENT 2 down down return
menu expect-dialog "$dialog" 'C:\Dirs' name.txt || scn_fail "the dialog did not go to the folder of sub-folders"
mh expect-columns "$dialog" "$long" || scn_fail "a column of the folder of sub-folders is too narrow"

menu close "$dialog" || scn_fail "the dialog did not close"
menu_stop
scn_pass
