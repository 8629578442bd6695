#!/usr/bin/env bash
# Trevix itself installs the hooks at start: Wine's notepad then gets its
# Open dialog recognised with all four buttons, and Trevix -quit unrolls a
# window rolled up in another process, removes the hooks and ends the program.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg 'C:\Trevalis\Trevix.exe'
trevix=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_check)" --trevix Notepad || scn_fail "checks with Trevix running failed"
testbed_wine "$(scn_program hook_check)" --trevix Quit || scn_fail "quitting Trevix failed"
testbed_wait "$trevix" 30 || scn_fail "Trevix did not end after -quit (exit $?)"
scn_pass
