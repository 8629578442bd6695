#!/usr/bin/env bash
# The folder of an Explorer-type window, recorded in the recent list when the
# window closes: from its address box (there from the start or shown on
# request), from the path in its title, else its process's folder.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program scn_recent_explorer)" || scn_fail "the recorded folders were not as expected"
testbed_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
