#!/usr/bin/env bash
# A real Open dialog of one program of ours is found by another program of
# ours, which checks its controls, reads its folder across processes and
# closes it; both programs end cleanly.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

title="Scenario Open"
scn_start

testbed_wine_bg "$(scn_program scn_open_dialog)" "$title" 'C:\Trevalis'
opener=$TESTBED_BG_PID

win="$(scn_wait_x_window "$title" 20)" || scn_fail "the dialog never showed on the display"
scn_wait_painted "$win" 16 10 "$TESTBED_RUN/dialog.png" || scn_fail "the dialog was never painted"
echo "dialog at ${SCN_X},${SCN_Y} size ${SCN_W}x${SCN_H}"
# Wine draws the title bar itself (no window manager): not the empty screen's black.
[ "$(testbed_pixel "$TESTBED_RUN/dialog.png" $((SCN_X + SCN_W / 2)) $((SCN_Y + 5)))" != "#000000" ] ||
  scn_fail "the dialog has no title bar"

testbed_wine "$(scn_program scn_filedlg_probe)" --title "$title" --folder 'C:\Trevalis' --answer ansi ||
  scn_fail "the probe failed"
testbed_wait "$opener" 10 || scn_fail "the dialog's program did not end cleanly (exit $?)"
scn_pass
