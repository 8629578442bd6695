#!/usr/bin/env bash
# The button boxes of the settings page change the title bars of the windows
# already open at once, without their activation: notepad's Open dialog,
# left inactive beside the control window, loses its roll-up button when
# that box is switched off, every button when the last box goes (the hooks
# go with it), and shows the pin again when that box is switched on; the
# classic look and a wider gap show at once too. The control window, whose
# own buttons the release took, has them back too.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"
source "$(dirname "$0")/lib/pages.sh"

# Polls up to 5 s, scaled, until the strip of window $1 passes the layout
# check (optionally of style $2), then checks it once more, for its output.
layout_wait() {
  local k
  for ((k = 0; k < $(testbed_scaled 25); k++)); do
    btn_probe layout "$@" >/dev/null 2>&1 && break
    sleep 0.2
  done
  btn_layout "$@"
}

scn_start
testbed_wine_bg Trevix.exe
pages wait-control || scn_fail "the control program did not start with its hooks"
ctl="$(window_of "$(pages control-window)")"
[ -n "$ctl" ] || scn_fail "no control window"

btn_notepad_dialog
# Below the control window, its caption clear of it.
btn_probe post "$dlg" place 440 610 565 411 || scn_fail "cannot move the Open dialog"
# Shown after the dialog, the control window is the active one: the clicks
# on its page activate nothing.
pages show-tab 2 || scn_fail "the settings page did not show"
btn_expect "$dlg" active=1 kinds=3412 pos=440,610
btn_expect "$ctl" active=1 kinds=3400
btn_layout "$dlg" themed
btn_wait_shows "$TESTBED_RUN/all.png" 1 '#000000' || scn_fail "no roll-up icon"
btn_shows "$TESTBED_RUN/all.png" 0 '#800000' || scn_fail "no stay-on-top pin"

echo "roll-up off: the dialog's roll-up button goes at once"
click_box "$IDC_SET_ROLLUP" checked
pages expect-buttons 0x0f || scn_fail "the roll-up bit stayed"
btn_probe expect "$dlg" kinds=3012 || scn_fail "the dialog kept its roll-up button"
btn_layout "$dlg" themed
btn_wait_shows "$TESTBED_RUN/no-rollup.png" 2 '#FFFF00' '#FF0000' || scn_fail "no Favourites icon"
btn_probe expect "$ctl" kinds=3000 || scn_fail "the control window kept its roll-up button"

echo "the last box off: the hooks go, and every button with them"
for id in "$IDC_SET_TOPMOST" "$IDC_SET_FAV_FILEDLG" "$IDC_SET_REC_FILEDLG" "$IDC_SET_FAV_EXPLORER"; do
  click_box "$id" checked
done
pages expect-buttons 0 || scn_fail "buttons left on"
pages box "$IDC_SET_TRAY_ICON" disabled >/dev/null || scn_fail "the hooks stayed"
strip_wait_plain "$TESTBED_RUN/none.png" '#800000' '#FFFF00' '#FF0000' ||
  scn_fail "the dialog's buttons stayed drawn"

echo "the pin on: the hooks are back, and the pin shows at once"
click_box "$IDC_SET_TOPMOST" unchecked
pages expect-buttons 0x01 || scn_fail "the stay-on-top bit is not set"
btn_probe expect "$dlg" active=1 kinds=3000 || scn_fail "the dialog did not get its pin back"
btn_layout "$dlg" themed
btn_wait_shows "$TESTBED_RUN/pin.png" 0 '#800000' || scn_fail "no pin drawn on the dialog"
btn_probe expect "$ctl" active=1 kinds=3000 || scn_fail "the control window did not get its pin back"
btn_layout "$ctl"
btn_wait_shows "$TESTBED_RUN/pin-control.png" 0 '#800000' || scn_fail "no pin drawn on the control window"
cp "$TESTBED_RUN/pin-control.png" "$TESTBED_DIR/buttons-settings.png"

echo "roll-up on again: both windows show it"
click_box "$IDC_SET_ROLLUP" unchecked
btn_probe expect "$dlg" kinds=3400 || scn_fail "the dialog did not get its roll-up button back"
btn_probe expect "$ctl" kinds=3400 || scn_fail "the control window did not get its roll-up button back"

echo "classic look, then a wider gap: the dialog follows at once"
click_box "$IDC_SET_CLASSIC" unchecked
layout_wait "$dlg" classic
gap="$(pages box "$IDC_SET_PIXELS_LEFT")" || scn_fail "no gap box"
read -r _ x y < <(echo "$gap" | grep '^BOX ')
xdotool mousemove "$x" "$y" click 1 key End BackSpace BackSpace BackSpace type 20
xdotool key Tab
layout_wait "$dlg" classic
btn_probe expect "$dlg" kinds=3400 || scn_fail "the gap changed the buttons"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
scn_pass
