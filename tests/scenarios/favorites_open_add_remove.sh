#!/usr/bin/env bash
# Trevix itself with a configuration folder made by hand (a folder shortcut,
# a text favourite naming a folder, a separator, a submenu with a text
# favourite): in Wine's notepad Open dialog with "name.txt" typed, real
# clicks on Favourites lead to the chosen folder, from the top level and from
# the submenu, with "name.txt" back in the box. The inserted item offers to
# add a folder that is no top-level favourite under its display name; taking
# it adds the folder as the last top-level favourite on disk and in the next
# menu, and on that folder the item offers to remove it, which takes it to the
# Recycle Bin and says so.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"
source "$(dirname "$0")/lib/menu.sh"

scn_start
MENU_EXE="$(scn_program scn_menu)"

cfg="$TESTBED_C/cfg"
mkdir -p "$cfg/Work.QZ03" "$TESTBED_C/Alpha" "$TESTBED_C/Beta" "$TESTBED_C/Work/Inner"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
printf 'C:\\Beta' >"$cfg/Beta.QZ01"
printf -- '---' >"$cfg/---.QZ02"
printf 'C:\\Work\\Inner\r\n' >"$cfg/Work.QZ03/Inner.QZ00"
e2e make-link 'C:\cfg\Alpha.lnk' 'C:\Alpha' 'ObranticVM 0' || scn_fail "no shortcut"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Alpha|Beta|---|Work[Inner]' || scn_fail "the store was not loaded as made"

testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

# Menu: Alpha, Beta, ---, Work >, ---, the inserted item, the closing entry.
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "Alpha was not reached"
menu_choose FAVORITES -1 down down return
menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "Beta was not reached"
menu_choose FAVORITES -1 down down down right return
menu expect-dialog "$dialog" 'C:\Work\Inner' name.txt || scn_fail "Work > Inner was not reached"

# Inner is a favourite only inside the submenu: the item offers to add it.
menu_choose FAVORITES -1 up up return
menu expect-transfer 'Add favourite: "Inner  (C:)"' 'C:\Work\Inner\' || scn_fail "the item did not offer to add"
page expect-tree 'Alpha|Beta|---|Work[Inner]|Inner  (C:)' || scn_fail "not added at the end"
[ -f "$cfg/Inner  (C%3A).lnk" ] || scn_fail "no shortcut on disk: $(ls "$cfg")"
e2e expect-link 'C:\cfg\Inner  (C%3A).lnk' 'C:\Work\Inner' || scn_fail "the new shortcut points elsewhere"
page expect-menu 'C:\Work\Inner\' || scn_fail "the new favourite was not compiled"

# The next menu has it as the last favourite.
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "Alpha was not reached"
menu_choose FAVORITES -1 down down down down return
menu expect-dialog "$dialog" 'C:\Work\Inner' name.txt || scn_fail "the new favourite did not lead to Inner"

# There it is known: the item offers to remove it.
menu_choose FAVORITES -1 up up return
menu expect-transfer 'Remove: "Inner  (C:)"' 'C:\Work\Inner\' || scn_fail "the item did not offer to remove"
page expect-tree 'Alpha|Beta|---|Work[Inner]' || scn_fail "not removed"
[ ! -e "$cfg/Inner  (C%3A).lnk" ] || scn_fail "the shortcut is still there"
# Wine's Recycle Bin is the desktop's trash folder.
[ -f "$XDG_DATA_HOME/Trash/files/Inner  (C%3A).lnk" ] || scn_fail "the shortcut is not in the Recycle Bin"
e2e expect-status '"Inner  (C:)"' 'Recycle Bin' || scn_fail "the removal was not said with the way back"
e2e expect-menu-lacks 'C:\Work\Inner\' || scn_fail "the removal was not compiled"
menu_choose FAVORITES -1 escape
e2e expect-item-text 'Add favourite: "Inner  (C:)"' || scn_fail "the next menu did not offer to add again"

menu close "$dialog" || scn_fail "the dialog did not close"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
