#!/usr/bin/env bash
# The shared block filled with random bytes, again and again, while Wine's
# notepad shows its Open dialog and fixture windows come and go: no host
# crashes, the dialog still answers and closes, notepad still ends cleanly.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_check)" Junk || scn_fail "junk block checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
