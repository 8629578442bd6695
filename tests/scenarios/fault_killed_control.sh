#!/usr/bin/env bash
# Trevix is killed while notepad's Open dialog has its buttons: the block
# lives on in notepad, the settings saved before stay as they were, a new
# start takes the block over, loads them and hooks again, the old dialog's
# Recent button still works, a new dialog gets buttons, and the folder the
# old dialog closed in is saved at the end.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

bench_start
cd "$BENCH_C/Trevalis"
probe="$(scn_program scn_startup_probe)"
MENU_EXE="$(scn_program scn_menu)"
mkdir -p "$BENCH_C/one" "$BENCH_C/two"

bench_wine "$probe" prepare-settings default 7 'C:\one\' 'C:\two\' || scn_fail "no settings file"
bench_wine_bg Trevix.exe
first=$BENCH_BG_PID
bench_wine "$probe" expect-pixels 7 || scn_fail "the first start"

bench_wine_bg notepad
menu_window notepad-dialog name.txt >/dev/null || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW

# Saved while the first program runs: hiding the window writes settings.cfg.
bench_wine "$probe" set-pixels 9 && bench_wine "$probe" hide || scn_fail "cannot change and save"
bench_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "hiding did not save"

bench_wine "$probe" mark-block || scn_fail "cannot mark the block"
bench_wine "$probe" kill-control || scn_fail "cannot kill the control program"
bench_wait "$first" 10
bench_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "the kill lost saved settings"

# The new start keeps the block (marks a zeroing start would clear) and
# loads the saved settings into it.
bench_wine_bg Trevix.exe
second=$BENCH_BG_PID
bench_wine "$probe" expect-pixels 9 || scn_fail "the new start did not come up with the saved settings"
bench_wine "$probe" expect-marks || scn_fail "the new start did not take the block over"

# The old dialog's slot is still active: its Recent button opens the menu.
# Items: one, two.
menu_choose RECENT 2 down down return
menu expect-dialog "$dialog" 'C:\two' name.txt || scn_fail "the old dialog's Recent button does not work"
menu close "$dialog" || scn_fail "the old dialog did not close"

menu_window notepad-dialog other.txt >/dev/null || scn_fail "a new dialog got no buttons"
menu close "$MENU_WINDOW" || scn_fail "the new dialog did not close"

bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
bench_wait "$second" 20 || scn_fail "the new program did not end cleanly (exit $?)"
bench_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "the end lost a setting"
bench_wine "$probe" expect-setting default 'C:\two\' || scn_fail "the closed dialog's folder was not saved"
scn_pass
