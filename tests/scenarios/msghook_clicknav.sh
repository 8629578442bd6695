#!/usr/bin/env bash
# Click-to-navigate from other processes into Wine's notepad Open dialog,
# with "name.txt" in its box. Two fixture windows of their own processes
# count the clicks they take, so each check runs once the hook has done its
# part (the folder is sent before the click reaches the window). With mode 1
# a click into a plain window sends nothing, a click into an Explorer-type
# window (on itself or on its address box) sends its folder, and so does
# the Favourites hot key pressed in it. Lookups follow true parents only and
# stop at another thread: a click into a pop-up owned by an Explorer-type
# window of another thread sends nothing, also while that thread does not
# answer; a hot key in such a pop-up that is a tool window (no slot of its
# own) opens no menu and reaches the tool window. With mode 2 a
# click into the plain window sends its process's folder; a click into the
# dialog itself sends nothing; with mode 0 nothing is sent.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

# click <window title> <count after> [top]: a real click into the fixture.
click() {
  local x y
  read -r x y < <(mh point "$1" ${3:+top}) || scn_fail "no window $1"
  # Clicks on one spot within the double-click time would make a double click.
  sleep 0.6
  xdotool mousemove "$x" "$y" click 1
  mh expect-clicks "$1" "$2" || scn_fail "the click did not reach $1"
}

menu_start
mkdir -p "$TESTBED_C/Gamma" "$TESTBED_C/Delta"
testbed_wine_bg "$(scn_program scn_msghook)" fixture explorer "nav explorer" 'C:\Alpha' 640 420
testbed_wine_bg "$(scn_program scn_msghook)" fixture plain "nav plain" 'C:\Beta' 640 150
testbed_wine_bg "$(scn_program scn_msghook)" fixture owned "nav owned" 'C:\Delta' 0 560
testbed_wine_bg "$(scn_program scn_msghook)" fixture tool "nav tool" 'C:\Delta' 0 320
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
mh browse "$dialog" 'C:\Gamma' && mh set-box "$dialog" name.txt || scn_fail "the dialog did not go to C:\\Gamma"
# Activated last of the file dialogs: the target of the clicks.
menu activate "$dialog" || scn_fail "the dialog cannot be brought forward"

mh transfer unchanged || scn_fail "no block"
click "nav plain" 1
mh expect-transfer unchanged || scn_fail "a click into a plain window sent its folder in mode 1"
menu expect-dialog "$dialog" 'C:\Gamma' name.txt || scn_fail "a click into a plain window moved the dialog"

click "nav explorer" 1
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "a click into the Explorer-type window did not send its folder"
mh browse "$dialog" 'C:\Gamma' && mh set-box "$dialog" name.txt || scn_fail "the dialog did not go back to C:\\Gamma"
click "nav explorer" 2 top
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "a click into the address box did not send the folder"

# A hot key counts as a click: it sends the folder, then opens the window's menu.
mh browse "$dialog" 'C:\Gamma' && mh set-box "$dialog" name.txt || scn_fail "the dialog did not go back to C:\\Gamma"
mh set wFavKey 0x71 && mh set wFavMod 2 || scn_fail "could not set the hot key"
mh key "nav explorer" ctrl f2 menu || scn_fail "Ctrl+F2 opened no menu in the Explorer-type window"
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "the hot key did not send the folder"

mh browse "$dialog" 'C:\Gamma' && mh set-box "$dialog" name.txt || scn_fail "the dialog did not go back to C:\\Gamma"
menu activate "$dialog" || scn_fail "the dialog cannot be brought forward"
click "nav owned" 1
menu expect-dialog "$dialog" 'C:\Gamma' name.txt || scn_fail "a click into the owned pop-up sent its owner's folder"
menu activate "$dialog" || scn_fail "the dialog cannot be brought forward"
mh hang "nav owned owner" 10000 || scn_fail "the owner's thread could not be stopped"
click "nav owned" 2
menu expect-dialog "$dialog" 'C:\Gamma' name.txt || scn_fail "a folder was sent for an owner that does not answer"

# The tool window's owner has a Favourites button: the key pressed in the
# tool window must not open it on the tool window's thread.
menu_window buttons "nav tool owner" && [ -n "$MENU_FAVORITES" ] || scn_fail "the tool window's owner has no Favourites button"
mh key "nav tool" ctrl f2 none || scn_fail "Ctrl+F2 in the owned tool window opened its owner's menu"
mh expect-keys "nav tool" 1 || scn_fail "Ctrl+F2 in the owned tool window did not reach it"

mh set nWantClickDir 2 || scn_fail "could not set the mode"
click "nav plain" 2
menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "mode 2: the plain window's folder was not sent"

# The dialog's own process: nothing is sent.
mh transfer unchanged || scn_fail "no block"
read -r dx dy < <(mh point "$dialog") || scn_fail "no dialog"
xdotool mousemove "$dx" "$dy" click 1
mh expect-transfer unchanged steady || scn_fail "a click into the dialog itself sent a folder"

mh set nWantClickDir 0 || scn_fail "could not set the mode"
click "nav explorer" 3
mh expect-transfer unchanged || scn_fail "mode 0 sent a folder"
menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "mode 0 moved the dialog"

menu close "$dialog" || scn_fail "the dialog did not close"
menu close "nav explorer" && menu close "nav plain" && menu close "nav owned" && menu close "nav tool" ||
  scn_fail "a fixture did not close"
menu_stop
scn_pass
