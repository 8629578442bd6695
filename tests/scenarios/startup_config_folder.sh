#!/usr/bin/env bash
# -cf with an existing folder on a first start makes it the configuration
# folder, and the next start finds it again through CfgDir; -cf with a
# missing folder falls back to the default one. Each start is a new logon
# (all Wine processes ended), so that every start creates the block.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"
probe="$(scn_program scn_startup_probe)"

new_logon() {
  timeout 10 wineserver -k >/dev/null 2>&1
  timeout 10 wineserver -w >/dev/null 2>&1
}

# Starts Trevix with the given arguments, checks nPixelsLeft, ends it with -quit.
run_once() {
  local pixels="$1" pid
  shift
  bench_wine_bg Trevix.exe "$@"
  pid=$BENCH_BG_PID
  bench_wine "$probe" expect-pixels "$pixels" || scn_fail "Trevix $*: wrong settings"
  bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
  bench_wait "$pid" 10 || scn_fail "Trevix $* did not end cleanly (exit $?)"
  new_logon
}

bench_wine "$probe" prepare-settings 'C:\cfgA' 5 || scn_fail "no settings file"
bench_wine "$probe" prepare-settings default 6 || scn_fail "no settings file"

run_once 5 -cf 'C:\cfgA'
bench_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "CfgDir not written"
run_once 5
bench_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "CfgDir changed"

run_once 6 -cf 'C:\missing'
bench_wine "$probe" expect-cfgdir default || scn_fail "CfgDir not the default"
[ ! -e "$BENCH_C/missing" ] || scn_fail "the missing folder was created"
scn_pass
