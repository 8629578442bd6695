#!/usr/bin/env bash
# A recent entry is used only as an existing folder, checked when it is
# chosen, and sent with its trailing backslash. In Wine's notepad Save As
# dialog with "name.txt" in its box: an entry without the backslash (as
# settings.cfg and Windows' recent documents may hold) reaches its folder; a
# folder that no longer exists, with or without the backslash, does nothing:
# nothing is saved, the dialog keeps its folder and name, the entry stays in
# the list. In an Explorer-type window an entry naming a program with a
# parameter starts nothing; an existing folder opens in a shell window.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
mkdir -p "$TESTBED_C/proj"
testbed_wine_bg notepad
menu_window notepad-dialog name.txt save || scn_fail "no Save As dialog with buttons"
dialog=$MENU_WINDOW

list=('C:\Alpha' 'C:\proj\old' 'C:\proj\gone\')
menu recent "${list[@]}" || scn_fail "could not set the recent list"
menu_choose RECENT 3 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "an entry without its backslash did not reach its folder"
for downs in "down down" "down down down"; do
  # shellcheck disable=SC2086
  menu_choose RECENT 3 $downs return
  menu settle "$dialog" || scn_fail "the dialog hangs after a missing folder ($downs)"
  menu expect-no-file 'C:\proj\old.txt' || scn_fail "the document was saved under the missing folder's name"
  menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "a missing folder changed the dialog ($downs)"
done
menu expect-recent "${list[@]}" || scn_fail "an entry that was not used left the list"
menu close "$dialog" || scn_fail "the dialog did not close"

testbed_wine "$(scn_program scn_msghook)" set DisplayButtons 0x3f || scn_fail "could not add the Recent button"
testbed_wine_bg "$MENU_EXE" explorer
menu_window buttons menu:explorer || scn_fail "the Explorer-type window has no Recent button"
ran='C:\recent-ran.txt'
menu recent "\"$(testbed_winpath "$MENU_EXE")\" mark $ran" 'C:\Alpha' || scn_fail "could not set the recent list"
menu_choose RECENT 2 down return
menu expect-no-file "$ran" || scn_fail "a recent entry started a program"
menu_choose RECENT 2 down down return
menu expect-window Alpha || scn_fail "no shell window for C:\\Alpha"
menu close Alpha || scn_fail "the shell window did not close"

menu close menu:explorer || scn_fail "the fixture did not close"
menu_stop
scn_pass
