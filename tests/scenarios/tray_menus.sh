#!/usr/bin/env bash
# The tray icon as Wine's notification area shows it: there while the program
# runs, its picture telling whether title-bar buttons are on, removed and
# added again on request and when the taskbar is created anew. A left click
# opens the favourites menu with the recent folders as a submenu; a chosen
# folder opens in a folder window ("explore" when DisplayButtons bit 15 is
# set). A right click opens the command menu: its default item shows the
# window, its exit item ends the program, which saves its settings first.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
startup="$(scn_program scn_startup_probe)"
probe="$(scn_program scn_control_probe)"

# "explore" runs this command in Wine's prefix, so the verb can be seen.
testbed_wine reg add 'HKCR\Folder\shell\explore\command' /ve /d 'cmd.exe /c echo %1> C:\explored.txt' \
  /f >/dev/null 2>&1 || scn_fail "cannot register the explore verb"

testbed_wine "$startup" prepare-settings default 2 'C:\windows' 'C:\Trevalis' || scn_fail "no settings"
testbed_wine_bg Trevix.exe
program=$TESTBED_BG_PID
testbed_wine "$startup" expect-pixels 2 || scn_fail "the program did not start"
testbed_wine Trevix.exe -a 'C:\users' || scn_fail "-a did not end cleanly"
testbed_wine "$probe" tray-icons 1 || scn_fail "no tray icon"

# The picture follows DisplayButtons: idle without buttons.
icon_picture() {
  local rect shot="$TESTBED_RUN/icon.png"
  rect="$(testbed_wine "$probe" icon-rect | tr -d '\r')"
  [ -n "$rect" ] || scn_fail "no icon"
  testbed_screenshot "$shot"
  testbed_region_signature "$shot" $rect
}
busy="$(icon_picture)"
testbed_wine "$probe" set-buttons 0 && testbed_wine "$probe" tray-message 0 0 ||
  scn_fail "cannot ask for the idle picture"
for ((i = 0; i < 50; i++)); do
  idle="$(icon_picture)"
  [ "$idle" != "$busy" ] && break
  sleep 0.1
done
[ "$idle" != "$busy" ] || scn_fail "the icon keeps its picture without buttons"
testbed_wine "$probe" set-buttons 47 || scn_fail "cannot change the block"

# Remove mode, then a new taskbar: the icon comes back (its check box is on).
testbed_wine "$probe" tray-message 1 0 && testbed_wine "$probe" tray-icons 0 || scn_fail "remove mode"
testbed_wine "$probe" taskbar-created && testbed_wine "$probe" tray-icons 1 ||
  scn_fail "the icon did not come back with the taskbar"

# Waits for the folder window TITLE to open, closes it, and waits until the
# X server no longer shows it either: Wine has destroyed it a moment before
# the display drops it, and a click on the icon meanwhile would land on it.
close_folder_window() {
  local i
  testbed_wine "$probe" explorer "$1" || return 1
  for ((i = 0; i < 100; i++)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

click_icon() {
  local x y w h
  local tray under i
  read -r x y w h < <(testbed_wine "$probe" icon-rect | tr -d '\r') || scn_fail "no icon to click"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  # The click must reach the notification area's own window, not one that
  # still lies over it on the display.
  tray="$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -1)"
  for ((i = 0; i < 100; i++)); do
    under="$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')"
    [ -z "$tray" ] || [ "$under" = "$tray" ] && break
    sleep 0.05
  done
  [ -z "$tray" ] || [ "$under" = "$tray" ] ||
    echo "click_icon: the pointer is over X window $under ($(xdotool getwindowname "$under" 2>/dev/null)), not the tray $tray"
  xdotool click "$1"
}

# Left click: the favourite first, then the separator, the recent submenu and
# the closing entry. The second recent folder opens with "open".
click_icon 1
testbed_wine "$probe" menus 1 || scn_fail "left click: no menu"
testbed_wine "$probe" keys up up right || scn_fail "keys"
testbed_wine "$probe" menus 2 || scn_fail "no recent submenu before the closing entry"
testbed_wine "$probe" keys down return || scn_fail "keys"
testbed_wine "$probe" menus 0 || scn_fail "the menu stays"
close_folder_window Trevalis || scn_fail "the recent folder did not open, or its window stays"

# With bit 15 the favourite opens with "explore".
testbed_wine "$probe" set-explore 1 || scn_fail "cannot set bit 15"
rm -f "$TESTBED_C/explored.txt"
click_icon 1
testbed_wine "$probe" menus 1 && testbed_wine "$probe" keys down return || scn_fail "left click (explore)"
for ((i = 0; i < 100; i++)); do
  [ -s "$TESTBED_C/explored.txt" ] && break
  sleep 0.1
done
tr -d '\r' <"$TESTBED_C/explored.txt" | grep -qix 'C:\\users\\\?' ||
  scn_fail "the favourite was not explored: $(cat "$TESTBED_C/explored.txt" 2>/dev/null)"

# A recent entry that is not a folder is not handed to the shell; the one
# after it still opens.
rm -f "$TESTBED_C/explored.txt"
testbed_wine "$probe" set-explore 0 && testbed_wine "$probe" set-recent 'C:\Trevalis\Trevix.exe' 'C:\Trevalis' ||
  scn_fail "cannot change the block"
for entry in 1 2; do
  click_icon 1
  testbed_wine "$probe" menus 1 && testbed_wine "$probe" keys up up right || scn_fail "left click (recent entry $entry)"
  testbed_wine "$probe" menus 2 || scn_fail "no recent submenu"
  [ $entry = 2 ] && testbed_wine "$probe" keys down
  testbed_wine "$probe" keys return && testbed_wine "$probe" menus 0 || scn_fail "the menu stays"
done
close_folder_window Trevalis || scn_fail "the folder after the program did not open, or its window stays"
testbed_wine "$probe" expect-hidden || scn_fail "the program entry showed something"

# Right click: the default item (the last) shows the window.
click_icon 3
testbed_wine "$probe" menus 1 && testbed_wine "$probe" keys up return || scn_fail "right click"
testbed_wine "$probe" expect-visible || scn_fail "the command menu did not show the window"

# Its exit item ends the program, which saves its settings on the way. (The
# window, shown at the top left, would cover Wine's notification area.)
testbed_wine "$startup" hide || scn_fail "cannot hide the window"
testbed_wine "$startup" delete-settings default || scn_fail "no settings.cfg to delete"
click_icon 3
testbed_wine "$probe" menus 1 && testbed_wine "$probe" keys up up return || scn_fail "right click"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-gone || scn_fail "hwndControl not cleared"
testbed_wine "$startup" expect-setting default 'nPixelsLeft = 2' || scn_fail "settings not saved"
testbed_wine "$probe" tray-icons 0 || scn_fail "the icon stays"
scn_pass
