#!/usr/bin/env bash
# The control window as a user meets it.
# As `make run` brings it up: Trevix started from its program folder without
# arguments on a new logon sits in the notification area; a second start
# shows the window. A real click on each tab shows that tab's page alone,
# inside the tab control. Dragging the size grip shrinks the window to its
# minimum and no further, and back out again. The minimise box hides the
# window and writes settings.cfg; -quit ends the program. Pictures of each
# page and of the smallest window are kept next to the template
# (control-window-*.png) for a look.
# Started again with -v: shown on the favourites tab; the About button and
# the About item of the system menu answer; the help button opens the help,
# which goes when the window hides; the close box hides the window and saves
# the settings; the Exit button asks first, and only Yes ends the program
# (settings saved, hwndControl cleared).
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

testbed_start
testbed_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
cd "$TESTBED_C/Trevalis" || testbed_die "no program folder"
startup="$(scn_program scn_startup_probe)"
probe="$(scn_program scn_control_probe)"

# Crops the control window out of a screenshot into $TESTBED_DIR/control-window-<name>.png.
keep_picture() {
  local shot="$TESTBED_RUN/shot.png" x y w h
  read -r x y w h < <(testbed_wine "$probe" window-rect | tr -d '\r')
  testbed_screenshot "$shot"
  "$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage "$TESTBED_DIR/control-window-$1.png"
}

# --- First start, tabs, size grip, minimise box ---
testbed_wine_bg 'C:\Trevalis\Trevix.exe'
trevix=$TESTBED_BG_PID
testbed_wine "$probe" tray-icons 1 || scn_fail "no icon in the notification area"
testbed_wine "$startup" expect-hidden || scn_fail "a start without arguments showed the window"
testbed_wine 'C:\Trevalis\Trevix.exe' || scn_fail "the second start did not end cleanly"
testbed_wine "$startup" expect-shown 1 || scn_fail "the second start did not show the window"

tabs="$(e2e tabs)" || scn_fail "no tabs: $tabs"
echo "$tabs"
for tab in 2 3 4 5 1; do
  read -r x y < <(awk -v n="$tab" '$1 == "TAB" && $2 == n {print $3, $4}' <<<"$tabs")
  xdotool mousemove "$x" "$y" click 1
  e2e expect-page "$tab" || scn_fail "a click on tab $tab did not show its page"
  keep_picture "tab$tab"
done

drag_grip -600 -500
e2e expect-min-size || scn_fail "the grip did not shrink the window to its minimum"
keep_picture minimum
read -r w h < <(e2e size)
drag_grip -100 -100
e2e expect-min-size || scn_fail "the window went below its minimum"
e2e expect-page 1 || scn_fail "the page went at the minimum size"
drag_grip 150 120
e2e expect-size $((w + 150)) $((h + 120)) || scn_fail "the grip did not enlarge the window"

# A first start has written no settings yet; whatever is there goes.
testbed_wine "$startup" delete-settings default >/dev/null
read -r x y < <(e2e caption-button min) || scn_fail "no minimise box"
xdotool mousemove "$x" "$y" click 1
testbed_wine "$probe" expect-hidden || scn_fail "the minimise box did not hide the window"
testbed_wine "$startup" expect-setting default 'nMaxRecent = 8' || scn_fail "minimising did not save"

testbed_wine 'C:\Trevalis\Trevix.exe' -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"

# --- Started with -v: About, help, close box, Exit ---
testbed_wine "$startup" prepare-settings default 3 'C:\windows' || scn_fail "no settings"
testbed_wine_bg Trevix.exe -v
program=$TESTBED_BG_PID
testbed_wine "$startup" expect-shown 1 || scn_fail "-v did not show the favourites tab"

# About: the button and the system-menu item (id 16).
testbed_wine "$probe" press "$IDC_ABOUT_BUTTON" && testbed_wine "$probe" answer - ok || scn_fail "the About button"
testbed_wine "$probe" system-command "$IDM_SYS_ABOUT" && testbed_wine "$probe" answer - ok ||
  scn_fail "the About item of the system menu"
# Help opens the help file's viewer; hiding the window closes it again.
testbed_wine "$probe" press "$IDC_HELP_BUTTON" && testbed_wine "$probe" window-of-class "HH Parent" 1 ||
  scn_fail "the help button showed no help"
testbed_wine "$startup" hide && testbed_wine "$probe" window-of-class "HH Parent" 0 ||
  scn_fail "hiding the window left its help open"
testbed_wine "$startup" show-tab 2 && testbed_wine "$startup" expect-shown 2 || scn_fail "show-tab 2"

# The close box, clicked where Wine draws it.
read -r x y w h < <(testbed_wine "$probe" window-rect | tr -d '\r') || scn_fail "no window"
testbed_wine "$startup" delete-settings default || scn_fail "no settings.cfg to delete"
xdotool mousemove $((x + w - 12)) $((y + 12)) click 1
testbed_wine "$probe" expect-hidden || scn_fail "the close box did not hide the window"
testbed_wine "$startup" expect-setting default 'nPixelsLeft = 3' || scn_fail "closing did not save"

# Exit asks; No keeps the program, Yes ends it.
testbed_wine "$startup" show-tab 1 || scn_fail "cannot show the window"
testbed_wine "$probe" press "$IDC_EXIT_BUTTON" && testbed_wine "$probe" answer "$IDS_CONFIRM_EXIT" no || scn_fail "exit question"
kill -0 "$program" 2>/dev/null || scn_fail "No ended the program"
testbed_wine "$startup" delete-settings default || scn_fail "no settings.cfg to delete"
testbed_wine "$probe" press "$IDC_EXIT_BUTTON" && testbed_wine "$probe" answer "$IDS_CONFIRM_EXIT" yes || scn_fail "exit question"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-gone || scn_fail "hwndControl not cleared"
testbed_wine "$startup" expect-setting default 'nPixelsLeft = 3' || scn_fail "exit did not save"
scn_pass
