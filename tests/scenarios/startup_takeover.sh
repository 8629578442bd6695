#!/usr/bin/env bash
# The control program dies while another process still holds the block: the
# next start takes the block over as it is (recent entries and icon areas
# are not cleared or reloaded; the favourites region is rewritten by the
# start's own compile) and ignores -cf.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"
probe="$(scn_program scn_startup_probe)"

bench_wine "$probe" prepare-settings default 7 'C:\one' || scn_fail "no settings file"
bench_wine "$probe" prepare-settings 'C:\cfgB' 8 || scn_fail "no settings file"
bench_wine_bg Trevix.exe
first=$BENCH_BG_PID
bench_wine "$probe" expect-pixels 7 || scn_fail "first start"

bench_wine_bg "$probe" hold
holder=$BENCH_BG_PID
bench_wine "$probe" mark-block || scn_fail "cannot mark the block"
bench_wine "$probe" kill-control || scn_fail "cannot end the first program"
bench_wait "$first" 10

bench_wine_bg Trevix.exe -cf 'C:\cfgB'
second=$BENCH_BG_PID
bench_wine "$probe" expect-marks || scn_fail "the block was not taken over as it was"
bench_wine "$probe" expect-pixels 7 || scn_fail "-cf was honoured on a takeover"

bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
bench_wait "$second" 10 || scn_fail "the second program did not end cleanly (exit $?)"
bench_wine "$probe" release
bench_wait "$holder" 10 || scn_fail "the holder did not end"
scn_pass
