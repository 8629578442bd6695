#!/usr/bin/env bash
# The hook library recognises the windows of other processes: Wine's notepad
# and its Open dialog, a message box, a browse-for-folder dialog, and fixture
# windows with the class names and controls of the applications it serves;
# tool windows, child windows and windows without a system menu stay alone.
# The dialog goes to a folder sent with NAV_MAGIC only when it exists.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_check)" Kinds Notepad || scn_fail "recognition checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
