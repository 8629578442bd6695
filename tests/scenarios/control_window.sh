#!/usr/bin/env bash
# The control window as a user meets it: shown with -v on the favourites
# tab; the About button and the About item of the system menu answer; the
# help button opens the help, which goes when the window hides; the close
# box hides the window and saves the settings; the Exit button asks first,
# and only Yes ends the program (settings saved, hwndControl cleared).
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

testbed_start
testbed_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
cd "$TESTBED_C/Trevalis"
startup="$(scn_program scn_startup_probe)"
probe="$(scn_program scn_control_probe)"

testbed_wine "$startup" prepare-settings default 3 'C:\windows' || scn_fail "no settings"
testbed_wine_bg Trevix.exe -v
program=$TESTBED_BG_PID
testbed_wine "$startup" expect-shown 1 || scn_fail "-v did not show the favourites tab"

# About: the button and the system-menu item (id 16).
testbed_wine "$probe" press 1012 && testbed_wine "$probe" answer - ok || scn_fail "the About button"
testbed_wine "$probe" system-command 16 && testbed_wine "$probe" answer - ok ||
  scn_fail "the About item of the system menu"
# Help opens the help file's viewer; hiding the window closes it again.
testbed_wine "$probe" press 1038 && testbed_wine "$probe" window-of-class "HH Parent" 1 ||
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
testbed_wine "$probe" press 1026 && testbed_wine "$probe" answer 32781 no || scn_fail "exit question"
kill -0 "$program" 2>/dev/null || scn_fail "No ended the program"
testbed_wine "$startup" delete-settings default || scn_fail "no settings.cfg to delete"
testbed_wine "$probe" press 1026 && testbed_wine "$probe" answer 32781 yes || scn_fail "exit question"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-gone || scn_fail "hwndControl not cleared"
testbed_wine "$startup" expect-setting default 'nPixelsLeft = 3' || scn_fail "exit did not save"
scn_pass
