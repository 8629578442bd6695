#!/usr/bin/env bash
# A hot key pressed while the cursor rests on the Favourites button of an
# Explorer-type window opens the menu as a key does: the window's thread is
# not told that the left mouse button is held. (The key is posted: Wine
# takes a thread's key state afresh with the next input the thread reads.)
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
mh set wFavKey 0x71 && mh set wFavMod 0 || scn_fail "could not set the hot key"
testbed_wine_bg "$MENU_EXE" explorer
explorer=$TESTBED_BG_PID
menu_window buttons "menu:explorer" || scn_fail "no Explorer-type window with buttons"

# shellcheck disable=SC2086
xdotool mousemove $MENU_FAVORITES
menu activate "menu:explorer" || scn_fail "the window cannot be brought forward"
menu post-key "menu:explorer" 0x71 || scn_fail "cannot post the key"
menu keys -1 || scn_fail "F2 opened no menu"
menu expect-lbutton-up "menu:explorer" || scn_fail "the hot key was taken as a mouse press"
menu keys -1 escape || scn_fail "the menu did not close"

menu close "menu:explorer" || scn_fail "the window did not close"
testbed_wait "$explorer" 10 || scn_fail "the window's program did not end (exit $?)"
menu_stop
scn_pass
