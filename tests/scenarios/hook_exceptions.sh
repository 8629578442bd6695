#!/usr/bin/env bash
# Exception entries: flags 01 exclude a program, 22 drop its plain windows,
# 30 leave only stay-on-top on its file dialog while its browse-for-folder
# dialog keeps every button; an entry in capitals matches nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_check)" Exceptions || scn_fail "exceptions checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
