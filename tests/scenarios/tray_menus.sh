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

bench_start
cd "$BENCH_C/Trevalis"
startup="$(scn_program scn_startup_probe)"
probe="$(scn_program scn_control_probe)"

# "explore" runs this command in Wine's prefix, so the verb can be seen.
bench_wine reg add 'HKCR\Folder\shell\explore\command' /ve /d 'cmd.exe /c echo %1> C:\explored.txt' \
  /f >/dev/null 2>&1 || scn_fail "cannot register the explore verb"

bench_wine "$startup" prepare-settings default 2 'C:\windows' 'C:\Trevalis' || scn_fail "no settings"
bench_wine_bg Trevix.exe
program=$BENCH_BG_PID
bench_wine "$startup" expect-pixels 2 || scn_fail "the program did not start"
bench_wine Trevix.exe -a 'C:\users' || scn_fail "-a did not end cleanly"
bench_wine "$probe" tray-icons 1 || scn_fail "no tray icon"

# The picture follows DisplayButtons: idle without buttons.
icon_picture() {
  local rect shot="$BENCH_RUN/icon.png"
  rect="$(bench_wine "$probe" icon-rect | tr -d '\r')"
  [ -n "$rect" ] || scn_fail "no icon"
  bench_screenshot "$shot"
  bench_region_signature "$shot" $rect
}
busy="$(icon_picture)"
bench_wine "$probe" set-buttons 0 && bench_wine "$probe" tray-message 0 0 ||
  scn_fail "cannot ask for the idle picture"
for ((i = 0; i < 50; i++)); do
  idle="$(icon_picture)"
  [ "$idle" != "$busy" ] && break
  sleep 0.1
done
[ "$idle" != "$busy" ] || scn_fail "the icon keeps its picture without buttons"
bench_wine "$probe" set-buttons 47 || scn_fail "cannot change the block"

# Remove mode, then a new taskbar: the icon comes back (its check box is on).
bench_wine "$probe" tray-message 1 0 && bench_wine "$probe" tray-icons 0 || scn_fail "remove mode"
bench_wine "$probe" taskbar-created && bench_wine "$probe" tray-icons 1 ||
  scn_fail "the icon did not come back with the taskbar"

click_icon() {
  local x y w h
  read -r x y w h < <(bench_wine "$probe" icon-rect | tr -d '\r') || scn_fail "no icon to click"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}

# Left click: the favourite first, then the separator, the recent submenu and
# the closing entry. The second recent folder opens with "open".
click_icon 1
bench_wine "$probe" menus 1 || scn_fail "left click: no menu"
bench_wine "$probe" keys up up right || scn_fail "keys"
bench_wine "$probe" menus 2 || scn_fail "no recent submenu before the closing entry"
bench_wine "$probe" keys down return || scn_fail "keys"
bench_wine "$probe" menus 0 || scn_fail "the menu stays"
bench_wine "$probe" explorer Trevalis || scn_fail "the recent folder did not open"

# With bit 15 the favourite opens with "explore".
bench_wine "$probe" set-explore 1 || scn_fail "cannot set bit 15"
rm -f "$BENCH_C/explored.txt"
click_icon 1
bench_wine "$probe" menus 1 && bench_wine "$probe" keys down return || scn_fail "left click"
for ((i = 0; i < 100; i++)); do
  [ -s "$BENCH_C/explored.txt" ] && break
  sleep 0.1
done
tr -d '\r' <"$BENCH_C/explored.txt" | grep -qix 'C:\\users\\\?' ||
  scn_fail "the favourite was not explored: $(cat "$BENCH_C/explored.txt" 2>/dev/null)"

# A recent entry that is not a folder is not handed to the shell; the one
# after it still opens.
rm -f "$BENCH_C/explored.txt"
bench_wine "$probe" set-explore 0 && bench_wine "$probe" set-recent 'C:\Trevalis\Trevix.exe' 'C:\Trevalis' ||
  scn_fail "cannot change the block"
for entry in 1 2; do
  click_icon 1
  bench_wine "$probe" menus 1 && bench_wine "$probe" keys up up right || scn_fail "left click"
  bench_wine "$probe" menus 2 || scn_fail "no recent submenu"
  [ $entry = 2 ] && bench_wine "$probe" keys down
  bench_wine "$probe" keys return && bench_wine "$probe" menus 0 || scn_fail "the menu stays"
done
bench_wine "$probe" explorer Trevalis || scn_fail "the folder after the program did not open"
bench_wine "$probe" expect-hidden || scn_fail "the program entry showed something"

# Right click: the default item (the last) shows the window.
click_icon 3
bench_wine "$probe" menus 1 && bench_wine "$probe" keys up return || scn_fail "right click"
bench_wine "$probe" expect-visible || scn_fail "the command menu did not show the window"

# Its exit item ends the program, which saves its settings on the way. (The
# window, shown at the top left, would cover Wine's notification area.)
bench_wine "$startup" hide || scn_fail "cannot hide the window"
bench_wine "$startup" delete-settings default || scn_fail "no settings.cfg to delete"
click_icon 3
bench_wine "$probe" menus 1 && bench_wine "$probe" keys up up return || scn_fail "right click"
bench_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
bench_wine "$probe" expect-gone || scn_fail "hwndControl not cleared"
bench_wine "$startup" expect-setting default 'nPixelsLeft = 2' || scn_fail "settings not saved"
bench_wine "$probe" tray-icons 0 || scn_fail "the icon stays"
scn_pass
