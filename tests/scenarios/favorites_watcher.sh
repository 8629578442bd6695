#!/usr/bin/env bash
# The favourites watcher of a running Trevix, counted by the compiles it
# causes: three files copied into the store at once by another program give
# one reload (one compile) and all three in the tree; the program's own
# changes (a favourite added, one deleted) compile once each and cause no
# reload after the watcher's pause; an idle program compiles nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start

cfg="$TESTBED_C/cfg"
mkdir -p "$cfg" "$TESTBED_C/outside" "$TESTBED_C/Beta"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
printf 'C:\\alpha' >"$cfg/Alpha.QZ00"
for i in 1 2 3; do printf 'C:\\drop%s' "$i" >"$TESTBED_C/outside/Drop$i.QZ0$((i + 4))"; done

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Alpha' || scn_fail "the store was not loaded"

e2e expect-compiles 0 1500 || scn_fail "an idle program compiles"
e2e expect-compiles 1 3000 'C:\outside' 'C:\cfg' || scn_fail "a burst of copies did not give one reload"
page expect-tree 'Alpha|Drop1|Drop2|Drop3' || scn_fail "the copied favourites are not shown"

page add Beta 'C:\Beta' || scn_fail "adding through the item dialog failed"
e2e expect-compiles 0 1500 || scn_fail "the program's own addition caused a reload"
page delete Drop2 || scn_fail "deleting failed"
e2e expect-compiles 0 1500 || scn_fail "the program's own deletion caused a reload"
page expect-tree 'Alpha|Beta|Drop1|Drop3' || scn_fail "wrong tree after the program's own changes"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
