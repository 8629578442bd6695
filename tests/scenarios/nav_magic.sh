#!/usr/bin/env bash
# A folder sent to a file dialog from another process (NAV_MAGIC, as
# click-to-navigate sends it) is acted on only by a dialog that takes input.
# Wine's notepad Open dialog, disabled by its own "file not found" box, stays
# where it is and goes there once the box is gone and it is asked again. A
# dialog that handles messages while it acts on its OK button (a fixture that
# stays enabled) takes no second folder meanwhile: its OK runs once.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

mh() {
  bench_wine "$(scn_program scn_msghook)" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

menu_start
bench_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
mh browse "$dialog" 'C:\Beta' || scn_fail "the dialog did not go to C:\\Beta"

mh modal "$dialog" open || scn_fail "the dialog did not show its box"
mh nav "$dialog" 'C:\Alpha' || scn_fail "the dialog does not answer under its box"
mh modal "$dialog" close || scn_fail "the dialog's box did not close"
mh expect-folder "$dialog" 'C:\Beta' || scn_fail "the dialog moved while its box was up"
mh nav "$dialog" 'C:\Alpha' || scn_fail "the dialog does not answer"
mh expect-folder "$dialog" 'C:\Alpha' || scn_fail "the dialog did not take the folder once enabled"
menu close "$dialog" || scn_fail "the dialog did not close"

bench_wine_bg "$(scn_program scn_navfix)" pump
fixture=$BENCH_BG_PID
menu buttons nav:pump >/dev/null || scn_fail "the fixture dialog got no buttons"
bench_wine_bg "$(scn_program scn_msghook)" nav nav:pump 'C:\Alpha'
first=$BENCH_BG_PID
menu expect-text nav:pump 999 'ok:C:\Alpha|C:\Alpha' || scn_fail "the first folder did not reach OK"
mh nav nav:pump 'C:\Beta' || scn_fail "the dialog does not answer while it waits"
bench_wait "$first" 20 || scn_fail "the first request did not end (exit $?)"
menu expect-text nav:pump 999 'ok:C:\Alpha|C:\Alpha' || scn_fail "a second folder went in while the first was handled"
menu close nav:pump || scn_fail "the fixture did not close"
bench_wait "$fixture" 10 || scn_fail "the fixture did not end (exit $?)"
menu_stop
scn_pass
