#!/usr/bin/env bash
# File dialogs that cannot size themselves: Wine's old two-list Open dialog and
# a dialog with a toolbar and an extra template are enlarged by 125 % and
# their controls moved and stretched with them.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program scn_resize_layout)" || scn_fail "the dialogs were not laid out as expected"
testbed_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
