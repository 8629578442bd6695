#!/usr/bin/env bash
# File dialogs enlarged when they open, in Wine's notepad: the first dialog of
# the process by 125 %, the next one not again, the list switched to the
# details view with DetailesView 1; in a second notepad 250 % is cut to the
# largest dialog and kept on the screen.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID
testbed_wine_bg notepad

testbed_wine "$(scn_program scn_resize)" || scn_fail "the dialogs were not sized as expected"
testbed_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
