#!/usr/bin/env bash
# "Change folder..." of a running Trevix to folders that hold nothing but a
# settings.cfg, and to an empty folder answered No (the cases the
# favpage_switch scenario leaves out). Another program's settings.cfg is
# replaced only on a yes to the question that names it: No leaves the folder
# as it was and nothing switches; Yes and then the copy brings the
# favourites and the settings along over it; Yes and No switches to an empty
# store with the folder's own values, written in our form. Our own
# settings.cfg alone gets the copy offered at once; an empty folder starts
# from the default settings, written into it at once. CfgDir follows every
# switch.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start
PROBE="$(scn_program scn_startup_probe)"
probe() { testbed_wine "$PROBE" "$@"; }

mkdir -p "$TESTBED_C/cfg" "$TESTBED_C/only1" "$TESTBED_C/only2" "$TESTBED_C/ours" "$TESTBED_C/empty"
scn_settings_file "$TESTBED_C/cfg/settings.cfg" 'nMaxRecent = 9' 'nPixelsLeft = 5'
printf 'C:\\alpha' >"$TESTBED_C/cfg/Alpha.QZ00"
printf 'nPixelsLeft = 11\r\n' >"$TESTBED_C/only1/settings.cfg"
printf 'nPixelsLeft = 12\r\n' >"$TESTBED_C/only2/settings.cfg"
scn_settings_file "$TESTBED_C/ours/settings.cfg" 'nPixelsLeft = 13'

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Alpha' || scn_fail "the store was not loaded"
probe expect-pixels 5 || scn_fail "the settings were not loaded"

page switch-root 'C:\only1' no || scn_fail "no question before another program's settings.cfg"
[ "$(cat "$TESTBED_C/only1/settings.cfg")" = $'nPixelsLeft = 11\r' ] || scn_fail "No changed the other settings.cfg"
[ ! -e "$TESTBED_C/only1/Alpha.QZ00" ] || scn_fail "No copied the favourites"
page expect-tree 'Alpha' || scn_fail "No switched all the same"
probe expect-pixels 5 || scn_fail "No loaded the other settings"

page switch-root 'C:\only1' yes,yes || scn_fail "the copy was not offered after the replace question"
[ "$(cat "$TESTBED_C/only1/Alpha.QZ00")" = 'C:\alpha' ] || scn_fail "the favourites were not copied"
page expect-tree 'Alpha' || scn_fail "the copied store is not shown"
probe expect-pixels 5 || scn_fail "the folder's old settings won over the copied ones"
probe expect-setting 'C:\only1' 'nPixelsLeft = 5' || scn_fail "our settings were not written over the other file"
probe expect-cfgdir 'C:\only1' || scn_fail "CfgDir not switched"

page switch-root 'C:\only2' yes,no || scn_fail "the copy was not offered after the replace question"
[ ! -e "$TESTBED_C/only2/Alpha.QZ00" ] || scn_fail "No copied the favourites"
page expect-tree '' || scn_fail "No did not give an empty store"
probe expect-pixels 12 || scn_fail "the folder's own settings were not loaded"
probe expect-cfgdir 'C:\only2' || scn_fail "CfgDir not switched"

page switch-root 'C:\ours' no || scn_fail "the copy was not offered for a folder with only our settings.cfg"
page expect-tree '' || scn_fail "No did not give an empty store"
probe expect-pixels 13 || scn_fail "the folder's own settings were not loaded"
probe expect-cfgdir 'C:\ours' || scn_fail "CfgDir not switched"

page switch-root 'C:\empty' no || scn_fail "the copy was not offered for an empty folder"
page expect-tree '' || scn_fail "No did not give an empty store"
probe expect-pixels 2 || scn_fail "the empty folder did not start from the defaults"
probe expect-setting 'C:\empty' 'nPixelsLeft = 2' || scn_fail "the settings were not written to the empty folder"
probe expect-cfgdir 'C:\empty' || scn_fail "CfgDir not switched"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
