#!/usr/bin/env bash
# Wine's notepad under the hook library (Wine's default theme is on, so its
# buttons are drawn themed): its Open dialog gets the four buttons of
# DisplayButtons 0x2f left of its caption buttons, showing their icons, with
# hot and pressed drawing; a menu button waits for mutex R (and, refused,
# shows unpressed again) and is not pressed again within 100 ms; roll-up,
# unroll message and stay-on-top work across processes (stay-on-top one way
# only, see below); bNoXpStyle gives classic buttons; junk image areas and an
# .ico in an area are drawn as they should; a message box gets two buttons.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"

scn_start
btn_start_host --size 300x200
btn_notepad_dialog

echo "the Open dialog's buttons"
btn_expect "$dlg" class=1 active=1 kinds=3412 images=2401 editid=$FILEDLG_NAME_COMBO
btn_layout "$dlg" themed
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
normal="$TESTBED_RUN/normal.png"
btn_wait_shows "$normal" 2 '#FFFF00' '#FF0000' || scn_fail "no Favourites icon"
btn_shows "$normal" 3 '#FFFF00' '#000000' || scn_fail "no Recent icon"
btn_shows "$normal" 1 '#000000' || scn_fail "no roll-up icon"
btn_shows "$normal" 0 '#800000' || scn_fail "no stay-on-top pin"
cp "$normal" "$TESTBED_DIR/buttons-notepad.png"

echo "hot drawing follows the mouse"
xdotool mousemove "${BTN_CX[2]}" "${BTN_CY[2]}"
btn_wait_diff "$normal" "$TESTBED_RUN/hot.png" 2 differs || scn_fail "Favourites not drawn hot"
[ "$(btn_diff "$normal" "$TESTBED_RUN/hot.png" 3)" -eq 0 ] || scn_fail "Recent drawn hot too"
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
btn_wait_diff "$normal" "$TESTBED_RUN/cold.png" 2 equals || scn_fail "Favourites stayed hot"

echo "a menu button: mutex R, 100 ms expiry, busyCount"
btn_probe menu-press "$dlg" "${BTN_CX[2]}" "${BTN_CY[2]}" || scn_fail "menu press"
btn_expect "$dlg" busy=0 responsive=1
btn_click 2
btn_wait_diff "$normal" "$TESTBED_RUN/pressed.png" 2 differs || scn_fail "Favourites not drawn pressed"
btn_expect "$dlg" busy=0
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
btn_expect "$dlg" pressed=0

echo "a press refused for want of mutex R leaves the button unpressed"
testbed_wine_bg "$(scn_program scn_button_probe)" hold-menu-mutex 6000
holder=$TESTBED_BG_PID
btn_probe menu-mutex-held || scn_fail "mutex R is not held"
btn_click 2
# Pressed (and drawn so), then the wait for the mutex ends and the thread answers again.
btn_expect "$dlg" pressed=3
btn_expect "$dlg" responsive=1 busy=0
# The cursor stays on the button: unpressed, it is drawn hot.
btn_wait_diff "$TESTBED_RUN/hot.png" "$TESTBED_RUN/refused.png" 2 equals || scn_fail "Favourites stayed pressed after the refusal"
testbed_wait "$holder" 20 || scn_fail "the holder of mutex R did not end"
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"

echo "roll-up, unroll message, stay-on-top"
btn_probe post "$dlg" redraw || scn_fail "post"
size="$(btn_probe expect "$dlg" --timeout 0 size=? | grep -o 'size=[0-9x]*' | head -1)"
btn_click 1
btn_expect "$dlg" rolled=strip "$size" images=2501
btn_wait_shows "$TESTBED_RUN/rolled.png" 1 '#000000' || scn_fail "no rolled-up icon"
btn_probe unroll "$dlg" || scn_fail "the unroll message was not answered"
btn_expect "$dlg" rolled=0 "$size" images=2401
# Only one way: Wine keeps an owned window topmost once it was made so
# (SetWindowPos with HWND_NOTOPMOST has no effect on it); the window
# scenario toggles both ways on a window without an owner.
btn_click 0
btn_expect "$dlg" topmost=1 images=3401

echo "bNoXpStyle draws classic buttons"
btn_probe set bNoXpStyle=1 && btn_probe post "$dlg" redraw || scn_fail "set"
btn_layout "$dlg" classic
btn_wait_shows "$TESTBED_RUN/classic.png" 2 '#FFFF00' '#FF0000' || scn_fail "no classic Favourites icon"
btn_probe set bNoXpStyle=0 && btn_probe post "$dlg" redraw || scn_fail "set"
btn_layout "$dlg" themed

echo "image areas: junk falls back to the built-in icons, an .ico is used"
btn_probe set area0=junk area1=junk area2=junk && btn_probe post "$dlg" redraw || scn_fail "set"
btn_expect "$dlg" responsive=1
btn_wait_diff "$normal" "$TESTBED_RUN/junk.png" 2 equals || scn_fail "a junk area changed the Favourites icon"
[ "$(btn_diff "$normal" "$TESTBED_RUN/junk.png" 3)" -eq 0 ] || scn_fail "a junk area changed the Recent icon"
btn_probe set 'area0=file:C:\Trevalis\recent.ico' && btn_probe post "$dlg" redraw || scn_fail "set"
btn_wait_diff "$normal" "$TESTBED_RUN/ico.png" 2 differs || scn_fail "the area's icon was not used"
btn_shows "$TESTBED_RUN/ico.png" 2 '#FFFF00' '#000000' || scn_fail "the area's icon is not the clock folder"
btn_probe set area0=empty area1=empty area2=empty && btn_probe post "$dlg" redraw || scn_fail "set"
btn_wait_diff "$normal" "$TESTBED_RUN/back.png" 2 equals || scn_fail "the built-in icon did not come back"

echo "a message box gets two buttons"
btn_probe post "$hw" msgbox || scn_fail "post"
box="$(btn_find "Button Box")"
[ -n "$box" ] || scn_fail "the message box did not show"
btn_expect "$box" class=-1 active=1 kinds=3400
btn_layout "$box"

btn_probe post "$box" syscommand 0xF060 || scn_fail "post"
btn_probe post "$hw" quit || scn_fail "post"
testbed_wait "$host" 20 || scn_fail "the host did not end cleanly (exit $?)"
scn_pass
