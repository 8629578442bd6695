#!/usr/bin/env bash
# -cf with an existing folder on a first start makes it the configuration
# folder, and the next start finds it again through CfgDir; -cf with a
# missing folder, or CfgDir naming a folder that is gone for now (a removed
# drive), falls back to the default one for that run and leaves CfgDir as it
# was. A folder of favourites without settings.cfg (a copied backup) is
# taken as it is and gets its settings.cfg. -v shows the window. Each start is a new logon (all Wine processes
# ended), so that every start creates the block.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

# Starts Trevix with the given arguments, checks nPixelsLeft and whether the
# window shows, ends it with -quit.
run_once() {
  local pixels="$1" shown="$2" pid
  shift 2
  testbed_wine_bg Trevix.exe "$@"
  pid=$TESTBED_BG_PID
  testbed_wine "$probe" expect-pixels "$pixels" || scn_fail "Trevix $*: wrong settings"
  if [ "$shown" = shown ]; then
    testbed_wine "$probe" expect-shown 1 || scn_fail "Trevix $*: not shown"
  else
    testbed_wine "$probe" expect-hidden || scn_fail "Trevix $*: shown"
  fi
  testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
  testbed_wait "$pid" 10 || scn_fail "Trevix $* did not end cleanly (exit $?)"
  testbed_new_logon
}

testbed_wine "$probe" prepare-settings 'C:\cfgA' 5 || scn_fail "no settings file"
testbed_wine "$probe" prepare-settings default 6 || scn_fail "no settings file"

run_once 5 hidden -cf 'C:\cfgA'
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "CfgDir not written"
run_once 5 shown -v
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "CfgDir changed"
# Options are compared whole and case-sensitively: these start normally.
run_once 5 hidden -V
run_once 5 hidden /cf 'C:\missing'

run_once 6 hidden -cf 'C:\missing'
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "a missing -cf folder changed CfgDir"
[ ! -e "$TESTBED_C/missing" ] || scn_fail "the missing folder was created"

mv "$TESTBED_C/cfgA" "$TESTBED_C/cfgA.away"
run_once 6 hidden
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "an unreachable CfgDir was replaced"
[ ! -e "$TESTBED_C/cfgA" ] || scn_fail "the unreachable folder was created"
mv "$TESTBED_C/cfgA.away" "$TESTBED_C/cfgA"
run_once 5 hidden

mkdir -p "$TESTBED_C/backup/Work.QZ01"
printf 'C:\\alpha' >"$TESTBED_C/backup/Alpha.QZ00"
printf 'C:\\inner' >"$TESTBED_C/backup/Work.QZ01/Inner.QZ00"
run_once 2 hidden -cf 'C:\backup'
testbed_wine "$probe" expect-cfgdir 'C:\backup' || scn_fail "the backup folder was not taken"
[ -f "$TESTBED_C/backup/settings.cfg" ] || scn_fail "no settings.cfg written into the backup folder"
[ "$(cat "$TESTBED_C/backup/Alpha.QZ00")" = 'C:\alpha' ] && [ -f "$TESTBED_C/backup/Work.QZ01/Inner.QZ00" ] ||
  scn_fail "the backup's favourites changed: $(ls -R "$TESTBED_C/backup")"
scn_pass
