#!/usr/bin/env bash
# A desktop of three monitors: the primary one, a smaller one left of it (at
# negative coordinates, lower) and a smaller one right of it (lower still).
# File dialogs enlarged on each stay within its work area; a folder menu
# opens on its button's monitor, also at that monitor's edges; roll-up keeps the window where it was; the control window shows
# again on the monitor it was left on, and on the primary one when its
# monitor is gone. The screen is kept as monitors.png next to the template.
set -uo pipefail
TESTBED_MONITORS="1024x768+800+0 800x600+0+100 640x480+1824+288"
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
# Trevix (or the control stand-in) stays up through the whole scenario.
TESTBED_TIMEOUT=240

mon() {
  testbed_wine "$(scn_program scn_monitors)" "$@"
}

# mon_place X Y: moves the dialog there and clicks its Favourites button.
mon_click_at() {
  local out
  out="$(mon place "$dialog" "$1" "$2")" || { echo "$out"; scn_fail "the dialog could not be placed at $1,$2"; }
  echo "$out"
  MENU_FAVORITES="$(awk '/^FAVORITES/ {print $2, $3}' <<<"$out")"
  menu_click FAVORITES
}

menu_start
mon monitors 3 || scn_fail "Wine was not given three monitors"

echo "file dialogs enlarged on each monitor"
mon resize || scn_fail "a dialog left its monitor"

echo "menus at the monitors' edges"
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
# Bottom of the left monitor, its right edge next to the primary, the
# bottom right corner of the right monitor, the primary's bottom.
for spot in "400 600" "-620 600" "-540 300" "1004 650"; do
  # shellcheck disable=SC2086
  mon_click_at $spot
  mon expect-menu "$dialog" || scn_fail "the menu at $spot left its button's monitor"
  [ "$spot" = "-620 600" ] && testbed_screenshot "$TESTBED_DIR/monitors.png"
  menu keys -1 escape || scn_fail "the menu did not close"
done

echo "roll-up keeps the window in place on a monitor left of the primary"
mon place "$dialog" -700 200 >/dev/null || scn_fail "the dialog could not be placed"
mon rollup "$dialog" || scn_fail "roll-up moved the window"
menu close "$dialog" || scn_fail "the dialog did not close"

echo "the control window on each monitor"
testbed_wine "$TRV_WIN_BUILD/tests/wine/TrevixDlg_wtest.exe" ReopensWhereItWas | tee "$TESTBED_RUN/reopen.log"
grep -q '^  3 monitor(s)' "$TESTBED_RUN/reopen.log" || scn_fail "the control window saw fewer monitors"
grep -q '^1 passed, 0 failed' "$TESTBED_RUN/reopen.log" || scn_fail "the control window did not come back where it should"

menu_stop
scn_pass
