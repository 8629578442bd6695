#!/usr/bin/env bash
# A first start creates the shared block, loads settings.cfg from the default
# configuration folder and runs hidden; later starts hand their command line
# to it: no argument shows it on tab 1, -a passes a folder in szTransfer,
# -quit makes it save its settings, clear hwndControl and end.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

testbed_wine "$probe" prepare-settings default 7 'C:\one' 'C:\two' || scn_fail "no settings file"
testbed_wine_bg Trevix.exe
first=$TESTBED_BG_PID
testbed_wine "$probe" check-first-start || scn_fail "first start"

# -a reaches the running program through szTransfer; the window stays hidden.
testbed_wine Trevix.exe -a 'C:\Work' || scn_fail "-a did not end cleanly"
testbed_wine "$probe" expect-transfer 'C:\Work' || scn_fail "-a left no request"
testbed_wine "$probe" expect-hidden || scn_fail "-a showed the window"
# A path longer than 259 characters is refused and nothing is passed on.
testbed_wine Trevix.exe -a "C:\\$(printf 'x%.0s' {1..300})"
[ $? -eq 1 ] || scn_fail "an over-long -a path was not refused"
testbed_wine "$probe" expect-transfer 'C:\Work' || scn_fail "an over-long -a path reached the block"

# A plain second start shows the window on tab 1, whatever tab it showed last.
testbed_wine "$probe" show-tab 3 && testbed_wine "$probe" expect-shown 3 || scn_fail "1014/3"
testbed_wine "$probe" delete-settings default || scn_fail "no settings.cfg to delete"
testbed_wine "$probe" hide && testbed_wine "$probe" expect-hidden || scn_fail "hide"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 7' || scn_fail "hiding did not save"
testbed_wine "$probe" show-tab 6 && testbed_wine "$probe" expect-hidden || scn_fail "1014/6 showed"
testbed_wine Trevix.exe || scn_fail "the second start did not end cleanly"
testbed_wine "$probe" expect-shown 1 || scn_fail "the second start did not show tab 1"
kill -0 "$first" 2>/dev/null || scn_fail "the first program ended"

# -quit: the first program saves what the block holds now, clears
# hwndControl and ends. A holder keeps the block readable afterwards.
testbed_wine_bg "$probe" hold
holder=$TESTBED_BG_PID
testbed_wine "$probe" set-pixels 9 || scn_fail "cannot change the block"
testbed_wine "$probe" delete-settings default || scn_fail "no settings.cfg to delete"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$first" 10 || scn_fail "the first program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-no-control || scn_fail "hwndControl not cleared"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "settings not saved"
testbed_wine "$probe" expect-setting default 'C:\two' || scn_fail "recent list not saved"
testbed_wine "$probe" expect-cfgdir default || scn_fail "CfgDir not saved"
testbed_wine "$probe" release
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
scn_pass
