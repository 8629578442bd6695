#!/usr/bin/env bash
# Hot keys and the Y/Z swap in Wine's notepad Open dialog, keys typed from
# inside Wine. With the Favourites key F2 and Ctrl, Ctrl+F2 opens the
# Favourites menu and never reaches the dialog, while F2 alone does (the file
# list starts editing a name on F2, with or without Ctrl); a stored mask with
# the extended bit never matches; the same key with other modifiers opens the
# Recent menu; Alt with a letter never matches; a window without a Favourites
# button lets the key through. The swap turns Y and Z by their key position.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
touch "$TESTBED_C/Alpha/a.txt" "$TESTBED_C/Alpha/b.txt"
menu recent 'C:\Beta\' 'C:\Sub\Inner\' || scn_fail "could not set the recent list"
mh set wFavKey 0x71 && mh set wFavMod 2 || scn_fail "could not set the hot key"
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

# Ctrl+F2 presses the Favourites button: its first favourite is Alpha.
mh key "$dialog" ctrl f2 open || scn_fail "Ctrl+F2 opened no menu"
menu keys -1 down return || scn_fail "the menu did not take the keys"
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "Ctrl+F2 did not open the Favourites menu"
mh key "$dialog" - f2 none || scn_fail "F2 alone opened a menu"

# In the file list F2 starts editing the first item's name: only F2 alone gets there.
mh focus "$dialog" list || scn_fail "the file list did not take the focus"
mh key "$dialog" ctrl f2 menu || scn_fail "Ctrl+F2 in the file list opened no menu"
mh expect-label-edit "$dialog" no || scn_fail "Ctrl+F2 reached the dialog"
mh key "$dialog" - f2 none || scn_fail "F2 alone in the file list opened a menu"
mh expect-label-edit "$dialog" yes || scn_fail "F2 alone did not reach the dialog"

# Ctrl plus the extended bit: the keyboard never gives that mask, the key passes on.
mh set wFavMod 10 || scn_fail "could not set the mask"
mh key "$dialog" ctrl f2 none || scn_fail "a mask with bit 8 matched"
mh expect-label-edit "$dialog" yes || scn_fail "Ctrl+F2 without a match did not reach the dialog"

# One key for both menus, told apart by the modifiers.
mh set wFavMod 2 && mh set wRecKey 0x71 && mh set wRecMod 1 || scn_fail "could not set the hot keys"
mh set-box "$dialog" name.txt || scn_fail "no file-name box"
mh key "$dialog" shift f2 open || scn_fail "Shift+F2 opened no menu"
menu keys -1 down return || scn_fail "the Recent menu did not take the keys"
menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "Shift+F2 did not open the Recent menu"
mh key "$dialog" ctrl f2 open || scn_fail "Ctrl+F2 opened no menu next to the Recent key"
menu keys -1 down return || scn_fail "the Favourites menu did not take the keys"
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "Ctrl+F2 did not open the Favourites menu"

# Alt with a letter comes as a system key and never matches.
mh set wFavKey 0x51 && mh set wFavMod 4 || scn_fail "could not set the hot key"
mh key "$dialog" alt q none || scn_fail "Alt+Q opened a menu"

# A window with only the stay-on-top and roll-up buttons.
mh set wFavKey 0x71 && mh set wFavMod 2 || scn_fail "could not set the hot key"
mh key "menu control" ctrl f2 none || scn_fail "Ctrl+F2 opened a menu in a window without a Favourites button"

# Y and Z by key position: the scan codes of the Y key (0x15) and the Z key (0x2C).
mh focus "$dialog" box || scn_fail "the file-name box did not take the focus"
mh set-box "$dialog" "" && mh type "$dialog" y:2c z:15 y:15 a || scn_fail "typing failed"
mh expect-box "$dialog" yzya || scn_fail "keys changed without the swap"
mh set bSwitchYZ 1 || scn_fail "could not switch the swap on"
mh set-box "$dialog" "" && mh type "$dialog" y:2c z:15 y:15 a || scn_fail "typing failed"
mh expect-box "$dialog" zyya || scn_fail "the swap did not turn Y and Z"

menu close "$dialog" || scn_fail "the dialog did not close"
menu_stop
scn_pass
