#!/usr/bin/env bash
# A favourite copied into the store while a folder menu is up in some process
# (mutex R held): the compile that the reload asks for cannot have the mutex,
# and is done once the mutex is free, so the menu does not stay stale.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start
BTN="$(scn_program scn_button_probe)"

cfg="$TESTBED_C/cfg"
mkdir -p "$cfg" "$TESTBED_C/outside"
scn_settings_file "$cfg/settings.cfg"
printf 'C:\\alpha' >"$cfg/Alpha.QZ00"
printf 'C:\\drop' >"$TESTBED_C/outside/Drop.QZ01"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Alpha' || scn_fail "the store was not loaded"
e2e expect-menu-has 'C:\alpha' 5000 || scn_fail "the first compile is missing"

testbed_wine_bg "$BTN" hold-menu-mutex 8000
holder=$TESTBED_BG_PID
testbed_wine "$BTN" menu-mutex-held || scn_fail "mutex R is not held"
page copy-in 'C:\outside\Drop.QZ01' 'C:\cfg' 'Alpha|Drop' || scn_fail "the copied favourite is not shown"
e2e expect-menu-lacks 'C:\drop' || scn_fail "the menu was compiled while mutex R was held"
testbed_wait "$holder" 20 || scn_fail "the holder of mutex R did not end"
e2e expect-menu-has 'C:\drop' 5000 || scn_fail "the menu stayed stale after mutex R came free"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
