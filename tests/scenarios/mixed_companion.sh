#!/usr/bin/env bash
# The 64-bit package's companion (TrevixH32.exe, 32-bit) serves 32-bit
# programs from the block of a 64-bit control program: started and watched by
# the 64-bit hook harness with Trevix's own code for it (under Wine Trevix
# itself starts none, see mixed_wine), it sets the 32-bit library's hooks. 32-bit notepad's Open
# dialog gets its buttons; the favourites a 64-bit process compiled into the
# block navigate it and keep the typed name; a recent list written by a
# 64-bit process is its Recent menu, and the folder it closes in reaches the
# 64-bit side's list first; its add request reaches the 64-bit stand-in
# control window; a 64-bit process unrolls it. Killed, the companion is
# started again and a new dialog gets its buttons; asked to end, it ends; one
# whose file is gone is given up at once, not started again and again.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/buttons.sh"
source "$(dirname "$0")/lib/mixed.sh"

scn_start
mkdir -p "$TESTBED_C/Alpha" "$TESTBED_C/Beta" "$TESTBED_C/Sub/Inner" "$TESTBED_C/Gamma"
MENU_EXE="$(scn_program scn_menu)"
log="$TESTBED_RUN/harness.log"
testbed_wine_bg "$(scn_program hook_harness)" --companion 'C:\Trevalis\TrevixH32.exe' >"$log"
MENU_HARNESS=$TESTBED_BG_PID
menu ready || scn_fail "the hook harness did not get ready"
menu compile || scn_fail "the favourites could not be compiled"
testbed_wine_bg "$MENU_EXE" control
MENU_CONTROL=$TESTBED_BG_PID
menu expect-window "menu control" >/dev/null || scn_fail "no control window"
mixed_wait_companions 1 20 >/dev/null || scn_fail "the companion does not run"

echo "32-bit notepad: buttons, a favourite of the 64-bit compile, the typed name kept"
mixed_notepad_dialog 32 name32.txt
dialog=$MENU_WINDOW
# Items: Alpha, Beta, Sub >, (favourite separator), Tool, separator, Add, Close.
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name32.txt || scn_fail "the 32-bit dialog did not go to Alpha"

echo "the recent list across bitness"
menu recent num 'C:\Gamma\' 'C:\Beta\' || scn_fail "could not set the recent list"
menu_choose RECENT 2 1
menu expect-dialog "$dialog" 'C:\Gamma' name32.txt || scn_fail "the 64-bit side's first folder is not first"

echo "an add request from the 32-bit host reaches the 64-bit control window"
menu_choose FAVORITES -1 up up return
menu expect-command 9 1 || scn_fail "the 32-bit host's add request did not arrive"
menu expect-transfer 'Add: "Gamma  (C:)"' 'C:\Gamma\' || scn_fail "wrong request to add"

echo "a 64-bit process unrolls the rolled-up 32-bit dialog"
btn_layout "$dialog" >/dev/null
size="$(btn_probe expect "$dialog" --timeout 0 size=? | grep -o 'size=[0-9x]*' | head -1)"
menu activate "$dialog" || scn_fail "the dialog cannot be brought forward"
btn_click 1
btn_expect "$dialog" rolled=strip "$size"
btn_probe unroll "$dialog" || scn_fail "the unroll message was not answered"
btn_expect "$dialog" rolled=0 "$size"
mixed_close_notepad
menu expect-recent 'C:\Gamma\' 'C:\Beta\' || scn_fail "the folder the 32-bit dialog closed in is not first"

echo "killing the companion brings it back, and 32-bit programs get buttons again"
first="$(mixed_companions)"
kill -KILL $first
mixed_wait_companions 1 20 $first >/dev/null || scn_fail "the companion was not started again"
mixed_notepad_dialog 32 again32.txt
mixed_close_notepad

echo "asked to end, the companion releases its hooks and ends"
menu close "menu control" >/dev/null
testbed_wait "$MENU_CONTROL" 10 || scn_fail "the control window did not end (exit $?)"
menu stop-harness
testbed_wait "$MENU_HARNESS" 30 || scn_fail "the harness did not end cleanly (exit $?)"
mixed_wait_companions 0 10 >/dev/null || scn_fail "the companion outlived its control program"
grep -q '^companion: not served' "$log" && scn_fail "the companion was given up: $(cat "$log")"

echo "a companion whose file is gone is not started again and again"
rm "$TESTBED_C/Trevalis/TrevixH32.exe"
log="$TESTBED_RUN/harness-gone.log"
testbed_wine_bg "$(scn_program hook_harness)" --companion 'C:\Trevalis\TrevixH32.exe' >"$log"
MENU_HARNESS=$TESTBED_BG_PID
menu ready || scn_fail "the hook harness did not get ready"
for ((i = 0; i < $(testbed_scaled 100); i++)); do
  grep -q '^companion: not served' "$log" && break
  sleep 0.1
done
grep -q '^companion: not served' "$log" || scn_fail "the missing companion was not given up within 10 s: $(cat "$log")"
menu stop-harness
testbed_wait "$MENU_HARNESS" 30 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
