#!/usr/bin/env bash
# A folder of the user's own given with -cf, or named by CfgDir, is not
# taken as the configuration folder: the program says so in a box naming the
# folder and the default one it uses instead, nothing in the folder changes
# (the favourites store would number its sub-folders and recycle files that
# look like broken entries), and CfgDir keeps what it held. The same holds
# when another program has a settings.cfg there open (a file that cannot be
# read is no reason to take a folder), and for a folder that holds only
# another program's settings.cfg, which the box names and no -quit writes
# over. Each start is a new logon, so that every start creates the block.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

# Every folder and file below the folder, the files with their checksums.
listing() {
  (cd "$1" && find . -type d | sort && find . -type f -exec md5sum {} + | sort -k2)
}

mine="$TESTBED_C/mine"
mkdir -p "$mine/Photos/2019" "$mine/Work"
echo "Dear Sir" >"$mine/letter.txt"
echo "my notes" >"$mine/notes.QZ5"
echo "holiday" >"$mine/Photos/2019/beach.txt"
listing "$mine" >"$TESTBED_RUN/before.txt"

testbed_wine "$probe" prepare-settings 'C:\cfgA' 5 || scn_fail "no settings file"
testbed_wine "$probe" prepare-settings default 6 || scn_fail "no settings file"
testbed_wine "$probe" set-cfgdir 'C:\cfgA' || scn_fail "cannot set CfgDir"

# Starts Trevix with the given arguments, answers the refusal box, checks
# that the default folder's settings are in use, ends it with -quit.
refused_start() {
  local pid
  testbed_wine_bg Trevix.exe "$@"
  pid=$TESTBED_BG_PID
  testbed_wine "$probe" message-naming 'C:\mine' 'Obrantic\trv' || scn_fail "Trevix $*: no refusal"
  testbed_wine "$probe" expect-pixels 6 || scn_fail "Trevix $*: not the default settings"
  testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
  testbed_wait "$pid" 10 || scn_fail "Trevix $* did not end cleanly (exit $?)"
  testbed_new_logon
}

refused_start -cf 'C:\mine'
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "-cf refused, yet CfgDir changed"
listing "$mine" | diff "$TESTBED_RUN/before.txt" - || scn_fail "-cf changed the folder"

testbed_wine "$probe" set-cfgdir 'C:\mine' || scn_fail "cannot set CfgDir"
refused_start
testbed_wine "$probe" expect-cfgdir 'C:\mine' || scn_fail "CfgDir refused, yet changed"
listing "$mine" | diff "$TESTBED_RUN/before.txt" - || scn_fail "CfgDir changed the folder"
[ ! -e "$mine/settings.cfg" ] || scn_fail "settings.cfg written into the refused folder"

# A settings.cfg held open by another program beside the user's folders.
testbed_wine "$probe" set-cfgdir 'C:\cfgA' || scn_fail "cannot set CfgDir"
scn_settings_file "$mine/settings.cfg"
listing "$mine" >"$TESTBED_RUN/before.txt"
testbed_wine_bg "$probe" hold-settings 'C:\mine'
holder=$TESTBED_BG_PID
testbed_wine "$probe" expect-held 'C:\mine' || scn_fail "the file is not held"
testbed_wine_bg Trevix.exe -cf 'C:\mine'
pid=$TESTBED_BG_PID
testbed_wine "$probe" message-naming 'C:\mine' 'Obrantic\trv' || scn_fail "held: no refusal"
testbed_wine "$probe" expect-pixels 6 || scn_fail "held: not the default settings"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$pid" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
testbed_wine "$probe" release || scn_fail "cannot let the file go"
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
testbed_new_logon
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "-cf refused, yet CfgDir changed"
listing "$mine" | diff "$TESTBED_RUN/before.txt" - || scn_fail "-cf changed the folder beside a held settings.cfg"

# Only another program's settings.cfg: refused, and the box names the file.
theirs="$TESTBED_C/theirs"
mkdir -p "$theirs"
printf '[their program]\r\ncolour = blue\r\n' >"$theirs/settings.cfg"
cp "$theirs/settings.cfg" "$TESTBED_RUN/theirs.cfg"
testbed_wine_bg Trevix.exe -cf 'C:\theirs'
pid=$TESTBED_BG_PID
testbed_wine "$probe" message-naming 'C:\theirs\settings.cfg' 'Obrantic\trv' || scn_fail "no box naming the other settings.cfg"
testbed_wine "$probe" expect-pixels 6 || scn_fail "not the default settings"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$pid" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
cmp -s "$theirs/settings.cfg" "$TESTBED_RUN/theirs.cfg" || scn_fail "the other program's settings.cfg was written over"
[ "$(ls "$theirs")" = settings.cfg ] || scn_fail "something was added: $(ls "$theirs")"
testbed_wine "$probe" expect-cfgdir 'C:\cfgA' || scn_fail "CfgDir named the other program's folder"
scn_pass
