#!/usr/bin/env bash
# The library leaves a living process (FreeLibrary after another process took
# the hooks away): under the loader lock it restores only the unloading
# thread's windows and never waits on another thread of the host.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$TESTBED_BG_PID

testbed_wine "$(scn_program hook_attach)" 'C:\Trevalis\TrevixH.dll' Unload || scn_fail "unload checks failed"
testbed_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
