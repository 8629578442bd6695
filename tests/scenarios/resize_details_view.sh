#!/usr/bin/env bash
# The details-view step of file dialogs: command 40964, the sort-column clicks
# and the column sizing at the start and after commands, for DetailesView
# 0x01, 0x21, 0x05, 0x25, 0x03 and 0x02, with and without items in the list.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program scn_details_view)" || scn_fail "the details view steps were not as expected"
testbed_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
