#!/usr/bin/env bash
# A first start creates the shared block, loads settings.cfg from the default
# configuration folder and runs hidden; later starts hand their command line
# to it: no argument shows it on tab 1, -a passes a folder in szTransfer,
# -quit makes it save its settings, clear hwndControl and end.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"
probe="$(scn_program scn_startup_probe)"

bench_wine "$probe" prepare-settings default 7 'C:\one' 'C:\two' || scn_fail "no settings file"
bench_wine_bg Trevix.exe
first=$BENCH_BG_PID
bench_wine "$probe" check-first-start || scn_fail "first start"

# -a reaches the running program through szTransfer; the window stays hidden.
bench_wine Trevix.exe -a 'C:\Work' || scn_fail "-a did not end cleanly"
bench_wine "$probe" expect-transfer 'C:\Work' || scn_fail "-a left no request"
bench_wine "$probe" expect-hidden || scn_fail "-a showed the window"
# A path longer than 259 characters is refused and nothing is passed on.
bench_wine Trevix.exe -a "C:\\$(printf 'x%.0s' {1..300})"
[ $? -eq 1 ] || scn_fail "an over-long -a path was not refused"
bench_wine "$probe" expect-transfer 'C:\Work' || scn_fail "an over-long -a path reached the block"

# A plain second start shows the window on tab 1, whatever tab it showed last.
bench_wine "$probe" show-tab 3 && bench_wine "$probe" expect-shown 3 || scn_fail "1014/3"
bench_wine "$probe" delete-settings default || scn_fail "no settings.cfg to delete"
bench_wine "$probe" hide && bench_wine "$probe" expect-hidden || scn_fail "hide"
bench_wine "$probe" expect-setting default 'nPixelsLeft = 7' || scn_fail "hiding did not save"
bench_wine "$probe" show-tab 6 && bench_wine "$probe" expect-hidden || scn_fail "1014/6 showed"
bench_wine Trevix.exe || scn_fail "the second start did not end cleanly"
bench_wine "$probe" expect-shown 1 || scn_fail "the second start did not show tab 1"
kill -0 "$first" 2>/dev/null || scn_fail "the first program ended"

# -quit: the first program saves what the block holds now, clears
# hwndControl and ends. A holder keeps the block readable afterwards.
bench_wine_bg "$probe" hold
holder=$BENCH_BG_PID
bench_wine "$probe" set-pixels 9 || scn_fail "cannot change the block"
bench_wine "$probe" delete-settings default || scn_fail "no settings.cfg to delete"
bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
bench_wait "$first" 10 || scn_fail "the first program did not end cleanly (exit $?)"
bench_wine "$probe" expect-no-control || scn_fail "hwndControl not cleared"
bench_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "settings not saved"
bench_wine "$probe" expect-setting default 'C:\two' || scn_fail "recent list not saved"
bench_wine "$probe" expect-cfgdir default || scn_fail "CfgDir not saved"
bench_wine "$probe" release
bench_wait "$holder" 10 || scn_fail "the holder did not end"
scn_pass
