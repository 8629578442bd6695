#!/usr/bin/env bash
# Notepad is killed while the Recent menu of its Open dialog is open: the
# action it had counted in busyCount never ends. Trevix, told to quit, waits
# for it only a few seconds, then ends all the same and saves its settings.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/fault.sh"

fault_start
program=$FAULT_TREVIX
menu_click RECENT
menu keys 2 || scn_fail "the Recent menu did not open"
testbed_wine "$fault" expect-busy 1 || scn_fail "the open menu is not counted"
testbed_wine "$fault" kill-process-of "$MENU_WINDOW" || scn_fail "notepad could not be killed"
testbed_wine "$fault" expect-busy 1 || scn_fail "the killed menu's count went away"

testbed_wine "$probe" set-pixels 9 || scn_fail "cannot change a setting"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 10 || scn_fail "the program did not end after -quit (exit $?)"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "the program did not save on its way out"
scn_pass
