#!/usr/bin/env bash
# Folders named in the user's language (the prefix's code page is
# Windows-1252) with a running Trevix: Café by -a, Søren's files from the
# page, Übersicht from a file dialog's Favourites menu become favourites with
# those names in the tree, the menu and on disk; the dialog goes there with
# an accented file name kept in its box; the recent list records the folders
# and keeps them, in Windows-1252, through a save and a fresh start, as the
# store keeps its favourites. A folder named in Cyrillic, which the code
# page cannot represent, is refused with a message from -a, from the page and
# from the dialog, and never enters the recent list; Übersicht is reached
# again from the recent list. Screenshots of the tree
# and the menu are kept next to the template (names-tree.png, names-menu.png).
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"
source "$(dirname "$0")/lib/menu.sh"
# Trevix (or the control stand-in) stays up through the whole scenario.
TESTBED_TIMEOUT=240

scn_start
FAV="$(scn_program scn_favpage)"
NAMES="$(scn_program scn_names)"
MSG="$(scn_program scn_msghook)"
MENU_EXE="$(scn_program scn_menu)"
names() { testbed_wine "$NAMES" "$@"; }

cfg="$TESTBED_C/cfg"
cafe='C:\Café' uber='C:\Übersicht' soren="C:\\Søren's files" cyr='C:\Журнал'
mkdir -p "$cfg" "$TESTBED_C/Café" "$TESTBED_C/Übersicht" "$TESTBED_C/Søren's files" "$TESTBED_C/Журнал"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"

echo "favourites by -a and from the page"
testbed_wine Trevix.exe -a "$cafe\\" || scn_fail "-a did not end cleanly"
wait_tree 'Café  (C:)' || scn_fail "-a did not add Café"
page add "Søren's files" "$soren" || scn_fail "the page did not add Søren's files"
wait_tree "Café  (C:)|Søren's files" || scn_fail "the page did not add Søren's files"
[ -f "$cfg/Café  (C%3A).lnk" ] && [ -f "$cfg/Søren's files.lnk" ] || scn_fail "the shortcuts are not on disk: $(ls "$cfg")"

echo "the code page cannot hold Cyrillic: refused with a message"
testbed_wine Trevix.exe -a "$cyr\\" || scn_fail "-a did not end cleanly"
names expect-refusal || scn_fail "-a with a Cyrillic folder was not refused"
testbed_wine_bg "$FAV" add 'Журнал' "$cyr"
adding=$TESTBED_BG_PID
names expect-refusal || scn_fail "the page did not refuse a Cyrillic folder"
testbed_wait "$adding" 20 || scn_fail "the page's add did not end"
page expect-tree "Café  (C:)|Søren's files" || scn_fail "a refused folder became a favourite"

echo "from a file dialog, into it and back through the recent list"
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
testbed_wine "$MSG" browse "$dialog" "$uber" || scn_fail "the dialog did not go to Übersicht"
# Menu: Café, Søren's files, separator, the inserted item, the closing entry.
menu_choose FAVORITES -1 up up return
wait_tree "Café  (C:)|Søren's files|Übersicht  (C:)" || scn_fail "the dialog's folder was not added"
page expect-menu "$uber\\" || scn_fail "Übersicht was not compiled into the menu"
menu close "$dialog" || scn_fail "the dialog did not close"
letter='Brief für Søren.txt'
menu_window notepad-dialog "$letter" || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" "$cafe" "$letter" || scn_fail "the favourite did not lead to Café"
menu close "$dialog" || scn_fail "the dialog did not close"
# Trevix's own windows (the item dialog, the refusals) record its current folder.
trevalis='C:\Trevalis\'
names expect-recent "$cafe\\" "$uber\\" "$trevalis" || scn_fail "the dialogs' folders were not recorded"

menu_window notepad-dialog name.txt || scn_fail "no second Open dialog"
dialog=$MENU_WINDOW
names browse-w "$dialog" "$cyr" || scn_fail "the dialog did not go to the Cyrillic folder"
menu_choose FAVORITES -1 up up return
names expect-refusal || scn_fail "the dialog's Cyrillic folder was not refused"
# The menu shows every favourite by its name.
menu_click FAVORITES
sleep 0.5
testbed_screenshot "$TESTBED_DIR/names-menu.png"
menu keys -1 escape || scn_fail "the menu did not close"
menu close "$dialog" || scn_fail "the dialog did not close"
names expect-recent "$trevalis" "$cafe\\" "$uber\\" || scn_fail "a folder the code page lost entered the recent list"
menu_window notepad-dialog name.txt || scn_fail "no third Open dialog"
dialog=$MENU_WINDOW
menu_choose RECENT 3 down down down return
menu expect-dialog "$dialog" "$uber" name.txt || scn_fail "the recent entry did not lead to Übersicht"
menu close "$dialog" || scn_fail "the dialog did not close"

echo "the tree on the screen"
testbed_wine Trevix.exe || scn_fail "the second start did not end cleanly"
sleep 1
testbed_screenshot "$TESTBED_DIR/names-tree.png"

echo "settings.cfg in the code page, and a fresh start"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
LC_ALL=C grep -q $'^C:\\\\Caf\xe9\\\\\r$' "$cfg/settings.cfg" || scn_fail "Café is not in settings.cfg in Windows-1252"
LC_ALL=C grep -q $'^C:\\\\\xdcbersicht\\\\\r$' "$cfg/settings.cfg" || scn_fail "Übersicht is not in settings.cfg in Windows-1252"
testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page after the restart"
wait_tree "Café  (C:)|Søren's files|Übersicht  (C:)" || scn_fail "the store did not come back"
names expect-recent "$uber\\" "$trevalis" "$cafe\\" || scn_fail "the recent list did not come back"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
