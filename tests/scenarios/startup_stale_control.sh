#!/usr/bin/env bash
# The control program dies while another process holds the block, and its
# window handle in the block comes to name another program's window. A
# second start never hands its command line to that window: -quit leaves it
# alone, a plain start takes the block over.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"
probe="$(scn_program scn_startup_probe)"
MENU_EXE="$(scn_program scn_menu)"
menu() {
  bench_wine "$MENU_EXE" "$@"
}

bench_wine "$probe" prepare-settings default 7 || scn_fail "no settings file"
bench_wine_bg Trevix.exe
first=$BENCH_BG_PID
bench_wine "$probe" expect-pixels 7 || scn_fail "first start"
bench_wine_bg "$probe" hold
holder=$BENCH_BG_PID
bench_wine "$probe" kill-control || scn_fail "cannot end the first program"
bench_wait "$first" 10

# Another program's window under the handle the block holds.
bench_wine_bg "$MENU_EXE" control decoy
decoy=$BENCH_BG_PID
menu expect-window "menu decoy" >/dev/null || scn_fail "no decoy window"

bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
kill -0 "$decoy" 2>/dev/null || scn_fail "-quit ended the other program"

bench_wine_bg Trevix.exe
second=$BENCH_BG_PID
bench_wine "$probe" expect-pixels 7 || scn_fail "the start did not take the block over"
menu expect-command 1 0 "menu decoy" || scn_fail "the start handed its command line to the other program"

bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
bench_wait "$second" 10 || scn_fail "the second program did not end cleanly (exit $?)"
menu close "menu decoy" >/dev/null
bench_wait "$decoy" 10 || scn_fail "the other program did not end (exit $?)"
bench_wine "$probe" release
bench_wait "$holder" 10 || scn_fail "the holder did not end"
scn_pass
