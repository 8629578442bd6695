#!/usr/bin/env bash
# "Change folder..." to a configuration folder whose settings switch the
# buttons on or off: the hooks follow at once. From a folder with every
# button off to one with them on, the hooks come and the control window gets
# its buttons; back again, the hooks go and notepad's Open dialog, open and
# left inactive, loses its buttons at once.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"
source "$(dirname "$0")/lib/buttons.sh"
source "$(dirname "$0")/lib/pages.sh"

scn_start
PROBE="$(scn_program scn_startup_probe)"
probe() { testbed_wine "$PROBE" "$@"; }

mkdir -p "$TESTBED_C/off" "$TESTBED_C/on"
printf 'nMaxRecent = 8\r\nnPixelsLeft = 3\r\nCurrentDir = \r\nDisplayButtons = 0\r\n' >"$TESTBED_C/off/settings.cfg"
printf 'C:\\alpha' >"$TESTBED_C/off/Alpha.QZ00"
scn_settings_file "$TESTBED_C/on/settings.cfg" 'nPixelsLeft = 4'
printf 'C:\\beta' >"$TESTBED_C/on/Beta.QZ00"

testbed_wine_bg Trevix.exe -cf 'C:\off'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
probe expect-pixels 3 || scn_fail "the settings were not loaded"
probe expect-hooks out || scn_fail "hooks with every button off"
testbed_wine Trevix.exe || scn_fail "the second start did not hand over"
ctl="$(window_of "$(pages control-window)")"
[ -n "$ctl" ] || scn_fail "no control window"

echo "to the folder with buttons: the hooks come"
page switch-root 'C:\on' none || scn_fail "switching asked a question"
page expect-tree 'Beta' || scn_fail "the folder's store is not shown"
pages expect-buttons 0x2f || scn_fail "the folder's button settings were not taken"
probe expect-hooks in || scn_fail "the hooks did not come with the buttons"
btn_probe expect "$ctl" active=1 kinds=3400 || scn_fail "the control window did not get its buttons"

btn_notepad_dialog
btn_probe post "$dlg" place 440 610 565 411 || scn_fail "cannot move the Open dialog"
btn_expect "$dlg" active=1 kinds=3412
btn_layout "$dlg" themed
btn_wait_shows "$TESTBED_RUN/on.png" 1 '#000000' || scn_fail "no roll-up icon"

echo "back to the folder without buttons: the hooks and the dialog's buttons go"
page switch-root 'C:\off' none || scn_fail "switching back asked a question"
page expect-tree 'Alpha' || scn_fail "the first folder's store is not shown"
pages expect-buttons 0 || scn_fail "the first folder's button settings were not taken"
probe expect-hooks out || scn_fail "the hooks stayed with every button off"
strip_wait_plain "$TESTBED_RUN/off.png" '#800000' '#000000' '#FFFF00' '#FF0000' ||
  scn_fail "the dialog's buttons stayed drawn"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
probe expect-setting 'C:\off' 'DisplayButtons = 0' || scn_fail "the first folder's buttons were saved over"
scn_pass
