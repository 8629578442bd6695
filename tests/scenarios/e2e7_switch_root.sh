#!/usr/bin/env bash
# "Change folder..." of a running Trevix to folders that hold nothing but a
# settings.cfg, and to an empty folder answered No (the cases the
# favpage_switch scenario leaves out): the copy is offered each time; Yes
# brings the favourites and the settings along over the file that was there,
# No switches to an empty store with the folder's own settings, and an
# empty folder starts from the default settings, written into it at once.
# CfgDir follows every switch.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis" || bench_die "no program folder"
FAV="$(scn_program scn_favpage)"
PROBE="$(scn_program scn_startup_probe)"
page() { bench_wine "$FAV" "$@"; }
probe() { bench_wine "$PROBE" "$@"; }

mkdir -p "$BENCH_C/cfg" "$BENCH_C/only1" "$BENCH_C/only2" "$BENCH_C/empty"
scn_settings_file "$BENCH_C/cfg/settings.cfg" 'nMaxRecent = 9' 'nPixelsLeft = 5'
printf 'C:\\alpha' >"$BENCH_C/cfg/Alpha.QZ00"
printf 'nPixelsLeft = 11\r\n' >"$BENCH_C/only1/settings.cfg"
printf 'nPixelsLeft = 12\r\n' >"$BENCH_C/only2/settings.cfg"

bench_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$BENCH_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Alpha' || scn_fail "the store was not loaded"
probe expect-pixels 5 || scn_fail "the settings were not loaded"

page switch-root 'C:\only1' yes || scn_fail "the copy was not offered for a folder with only settings.cfg"
[ "$(cat "$BENCH_C/only1/Alpha.QZ00")" = 'C:\alpha' ] || scn_fail "the favourites were not copied"
page expect-tree 'Alpha' || scn_fail "the copied store is not shown"
probe expect-pixels 5 || scn_fail "the folder's old settings won over the copied ones"
probe expect-cfgdir 'C:\only1' || scn_fail "CfgDir not switched"

page switch-root 'C:\only2' no || scn_fail "the copy was not offered for a folder with only settings.cfg"
[ ! -e "$BENCH_C/only2/Alpha.QZ00" ] || scn_fail "No copied the favourites"
page expect-tree '' || scn_fail "No did not give an empty store"
probe expect-pixels 12 || scn_fail "the folder's own settings were not loaded"
probe expect-cfgdir 'C:\only2' || scn_fail "CfgDir not switched"

page switch-root 'C:\empty' no || scn_fail "the copy was not offered for an empty folder"
page expect-tree '' || scn_fail "No did not give an empty store"
probe expect-pixels 2 || scn_fail "the empty folder did not start from the defaults"
probe expect-setting 'C:\empty' 'nPixelsLeft = 2' || scn_fail "the settings were not written to the empty folder"
probe expect-cfgdir 'C:\empty' || scn_fail "CfgDir not switched"

bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
bench_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
