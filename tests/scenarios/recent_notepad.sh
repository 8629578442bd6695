#!/usr/bin/env bash
# Recent folders recorded by the hook library in Wine's notepad: a folder
# browsed to in the Open dialog (typed into the name box, then OK) is first in
# the recent list once the dialog closes; used again while third in the list
# it moves to the front; with a maximum of 0 nothing is recorded.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID
testbed_wine_bg notepad

testbed_wine "$(scn_program scn_recent)" || scn_fail "the recent list was not as expected"
testbed_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
