#!/usr/bin/env bash
# Trevix of the 64-bit package in a win64 prefix whose 32-bit programs run:
# Wine runs a hook chain only up to a hook library of the other bitness (a
# 64-bit program would never reach Trevix's hooks behind the companion's), so
# here Trevix starts no companion, keeps serving 64-bit notepad and says in
# its About box that 32-bit programs are not served. -quit ends it cleanly.
# (mixed_companion shows the companion serving 32-bit programs.)
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/mixed.sh"

scn_start
startup="$(scn_program scn_startup_probe)"
probe="$(scn_program scn_control_probe)"
MENU_EXE="$(scn_program scn_menu)"
mkdir -p "$TESTBED_C/Alpha"
[ -f "$TESTBED_C/Trevalis/TrevixH32.exe" ] || scn_fail "the 64-bit package has no companion"
[ -f "$TESTBED_C/windows/syswow64/notepad.exe" ] || scn_fail "the prefix has no 32-bit programs"

testbed_wine "$startup" prepare-settings default 3 'C:\Alpha\' || scn_fail "no settings"
testbed_wine_bg Trevix.exe -v
trevix=$TESTBED_BG_PID
testbed_wine "$startup" expect-shown 1 || scn_fail "Trevix did not start"

echo "the About box names the package and says 32-bit programs are not served"
testbed_wine "$probe" press "$IDC_ABOUT_BUTTON" || scn_fail "the About button"
menu expect-text "About Trevalis" "$IDC_ABOUT_PACKAGE" 'Trevalis (64-bit package)' || scn_fail "the About box does not name the package"
menu expect-text "About Trevalis" "$IDC_ABOUT_SERVING" \
  '32-bit programs are not served: under Wine the hooks of a 32-bit companion would leave 64-bit programs without buttons.' ||
  scn_fail "the About box does not say that 32-bit programs are not served"
testbed_wine "$probe" answer - ok || scn_fail "the About box did not close"
mixed_wait_companions 0 2 >/dev/null || scn_fail "a companion was started"

echo "64-bit notepad keeps its buttons"
mixed_notepad_dialog 64 name64.txt
menu recent num 'C:\Alpha\' || scn_fail "could not set the recent list"
menu_choose RECENT 1 1
menu expect-dialog "$MENU_WINDOW" 'C:\Alpha' name64.txt || scn_fail "the 64-bit Recent menu did not lead to Alpha"
mixed_close_notepad

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 20 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
