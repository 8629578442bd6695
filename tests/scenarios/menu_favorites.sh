#!/usr/bin/env bash
# The Favourites menu in Wine's notepad Open dialog, with "name.txt" typed in
# its box: choosing a favourite (top level, then inside a submenu) sends the
# dialog there and puts "name.txt" back; the inserted item offers to add the
# dialog's folder, or to remove it when it is a top-level favourite, and hands
# the folder to the control window; the closing command brings the control
# window forward. A target rewritten in the block while the menu is up does
# not change what the chosen item opens. A junk favourites region shows no
# menu and harms nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

# Items: Alpha, Beta, Sub >, (favourite separator), Tool, separator, Add, Close.
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "Alpha was not reached"

menu_choose FAVORITES -1 down down down right return
menu expect-dialog "$dialog" 'C:\Sub\Inner' name.txt || scn_fail "Sub > Inner was not reached"

# Inner is a favourite only inside a submenu: the item offers to add it.
menu_choose FAVORITES -1 up up return
menu expect-command 9 1 || scn_fail "adding was not asked for"
menu expect-transfer 'Add: "Inner  (C:)"' 'C:\Sub\Inner\' || scn_fail "wrong request to add"
menu expect-foreground "$dialog" || scn_fail "the add request took the foreground"

menu_choose FAVORITES -1 down down return
menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "Beta was not reached"
menu_choose FAVORITES -1 up up return
menu expect-command 9 2 || scn_fail "removing was not asked for"
menu expect-transfer 'Remove: "Beta"' 'C:\Beta\' || scn_fail "wrong request to remove"

menu_choose FAVORITES -1 escape
menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "escape changed the dialog"

menu_click FAVORITES
menu keys -1 || scn_fail "no menu came up"
menu retarget 'C:\Alpha\' 'C:\Beta\' || scn_fail "could not rewrite the target"
menu keys -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "the item opened what the block held after the menu was made"
menu compile || scn_fail "the favourites could not be compiled again"

for junk in template offset; do
  menu spoil "$junk" || scn_fail "could not spoil the region"
  menu_click FAVORITES
  menu expect-no-menu "$dialog" || scn_fail "a junk region ($junk) showed a menu"
  menu compile || scn_fail "the favourites could not be compiled again"
done
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "the menu did not come back after the junk"

menu_choose FAVORITES -1 up return
menu expect-command 1 1 || scn_fail "the closing command did not reach the control window"
menu expect-foreground control || scn_fail "the control window did not come forward"

menu close "$dialog" || scn_fail "the dialog did not close"
menu_stop
scn_pass
