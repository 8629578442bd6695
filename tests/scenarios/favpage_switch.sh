#!/usr/bin/env bash
# "Change folder..." on the favourites page of a running Trevix: an empty
# folder with the copy accepted takes the favourites and settings along and
# becomes CfgDir; a folder that is neither empty nor a configuration folder
# is refused; a configuration folder is switched to without a question, and
# the next start comes back to it.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start
PROBE="$(scn_program scn_startup_probe)"
mkdir -p "$TESTBED_C/cfg/Work.QZ01" "$TESTBED_C/empty" "$TESTBED_C/other"
scn_settings_file "$TESTBED_C/cfg/settings.cfg"
printf 'C:\\alpha' >"$TESTBED_C/cfg/Alpha.QZ00"
printf 'C:\\inner' >"$TESTBED_C/cfg/Work.QZ01/Inner.QZ00"
printf 'a letter' >"$TESTBED_C/other/letter.txt"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
testbed_wine Trevix.exe || scn_fail "the second start did not hand over"
page expect-tree 'Alpha|Work[Inner]' || scn_fail "the store was not loaded"
# Without its settings file, the first folder gets one at the first switch.
rm "$TESTBED_C/cfg/settings.cfg"

page switch-root 'C:\empty' yes || scn_fail "the copy was not offered"
[ -f "$TESTBED_C/empty/settings.cfg" ] && [ -f "$TESTBED_C/empty/Work.QZ01/Inner.QZ00" ] ||
  scn_fail "not copied: $(ls -R "$TESTBED_C/empty")"
testbed_wine "$PROBE" expect-cfgdir 'C:\empty' || scn_fail "CfgDir not switched"
page expect-tree 'Alpha|Work[Inner]' || scn_fail "the copied store is not shown"

page switch-root 'C:\other' ok || scn_fail "the refusal did not show"
testbed_wine "$PROBE" expect-cfgdir 'C:\empty' || scn_fail "a refused folder was taken"

# The first folder got the settings at the first switch: a configuration folder now.
printf 'C:\\beta' >"$TESTBED_C/cfg/Beta.QZ02"
page switch-root 'C:\cfg' none || scn_fail "switching back asked a question"
page expect-tree 'Alpha|Work[Inner]|Beta' || scn_fail "the first folder's store is not shown"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
testbed_wine "$PROBE" expect-cfgdir 'C:\cfg' || scn_fail "CfgDir not kept at the end"
scn_pass
