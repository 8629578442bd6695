#!/usr/bin/env bash
# Two programs set the hooks one after the other, as a control program does
# that starts while the previous one still ends: a release by a program that
# set no hooks, and the first program's release after the second has set its
# own, leave the hooks working for every program; only the second program's
# own release takes them off.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_attach)" 'C:\Trevalis\TrevixH.dll' Owner || scn_fail "owner checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
