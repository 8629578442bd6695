#!/usr/bin/env bash
# Without an active visual style the buttons of notepad's Open dialog are
# classic push buttons placed edge to edge, with their icons, and a mouse
# over them changes nothing (hot tracking belongs to the themed drawing).
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"

scn_start
testbed_wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v DllName /f >/dev/null 2>&1
testbed_wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /d 0 /f >/dev/null 2>&1 ||
  scn_fail "cannot switch the theme off"

btn_start_host --size 300x200
btn_notepad_dialog

btn_expect "$dlg" class=1 active=1 kinds=3412
btn_layout "$dlg" classic
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
normal="$TESTBED_RUN/normal.png"
btn_wait_shows "$normal" 2 '#FFFF00' '#FF0000' || scn_fail "no Favourites icon"
btn_shows "$normal" 3 '#FFFF00' '#000000' || scn_fail "no Recent icon"
btn_shows "$normal" 1 '#000000' || scn_fail "no roll-up icon"
btn_shows "$normal" 0 '#800000' || scn_fail "no stay-on-top pin"
cp "$normal" "$TESTBED_DIR/buttons-notheme.png"

xdotool mousemove "${BTN_CX[2]}" "${BTN_CY[2]}"
btn_expect "$dlg" responsive=1
testbed_screenshot "$TESTBED_RUN/over.png"
[ "$(btn_diff "$normal" "$TESTBED_RUN/over.png" 2)" -eq 0 ] || scn_fail "classic buttons changed under the mouse"

btn_probe post "$hw" quit || scn_fail "post"
testbed_wait "$host" 20 || scn_fail "the host did not end cleanly (exit $?)"
scn_pass
