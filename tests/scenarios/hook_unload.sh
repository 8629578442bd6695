#!/usr/bin/env bash
# The library leaves a living process (FreeLibrary after another process took
# the hooks away): under the loader lock it restores only the unloading
# thread's windows and never waits on another thread of the host.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"

bench_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$BENCH_BG_PID

bench_wine "$(scn_program hook_attach)" 'C:\Trevalis\TrevixH.dll' Unload || scn_fail "unload checks failed"
bench_wait "$harness" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
scn_pass
