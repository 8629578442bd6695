#!/usr/bin/env bash
# The settings page of a running control program, clicked with the mouse:
# switching the roll-up button off unrolls a rolled-up window of another
# process (notepad); switching the last button off removes the hooks, so a
# new window is no longer examined, and switching one on installs them again.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

probe="$(scn_program scn_pages_probe)"
pages() {
  testbed_wine "$probe" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
# Clicks control ID of the page on show after checking its state.
click_box() {
  local out
  out="$(pages box "$@")" || { echo "$out"; scn_fail "control $*"; }
  read -r _ x y < <(echo "$out" | grep '^BOX ')
  xdotool mousemove "$x" "$y" click 1
}

scn_start
testbed_wine_bg Trevix.exe
pages wait-control || scn_fail "the control program did not start with its hooks"

testbed_wine_bg notepad.exe
first="$(pages find-window Notepad | awk '/^WINDOW/ {print $2}')"
[ -n "$first" ] || scn_fail "notepad did not show"
pages rollup "$first" && pages expect-rolled "$first" yes || scn_fail "notepad was not rolled up"

echo "roll-up button off: the rolled window comes down"
pages show-tab 2 || scn_fail "the settings page did not show"
click_box "$IDC_SET_ROLLUP" checked
pages expect-buttons 0x0f || scn_fail "the roll-up bit stayed"
pages expect-rolled "$first" no || scn_fail "notepad stayed rolled up"
pages box "$IDC_SET_TRAY_ICON" enabled >/dev/null || scn_fail "the tray-icon box is not enabled"

echo "last button off: the hooks are removed"
for id in "$IDC_SET_TOPMOST" "$IDC_SET_FAV_FILEDLG" "$IDC_SET_REC_FILEDLG" "$IDC_SET_FAV_EXPLORER"; do
  click_box "$id" checked
done
pages expect-buttons 0 || scn_fail "buttons left on"
pages box "$IDC_SET_TRAY_ICON" disabled >/dev/null || scn_fail "the tray-icon box stayed enabled"
testbed_wine_bg notepad.exe
second="$(pages find-window Notepad "$first" | awk '/^WINDOW/ {print $2}')"
[ -n "$second" ] || scn_fail "the second notepad did not show"
# The control window sits at the top left: the click must not land on notepad.
pages move "$second" 680 440 || scn_fail "cannot move the second notepad"
pages expect-slot "$second" no || scn_fail "a window was examined without hooks"

echo "first button on: the hooks are back"
click_box "$IDC_SET_TOPMOST" unchecked
pages expect-buttons 0x01 || scn_fail "the stay-on-top bit is not set"
pages box "$IDC_SET_TRAY_ICON" enabled >/dev/null || scn_fail "the tray-icon box is not enabled again"
pages expect-slot "$second" yes || scn_fail "the hooks did not come back"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
scn_pass
