#!/usr/bin/env bash
# What a running Trevix says about a request from outside: -a of a folder
# that already is a top-level favourite, given with or without its trailing
# backslash, in another case or with forward slashes, adds nothing and the
# status line names the favourite; -a of a folder that does not exist adds it
# as typed and the status line says it was not found; a file dialog's
# "Remove" takes the favourite to the Recycle Bin through the gate and the
# status line says what went and where it can be got back.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start

cfg="$TESTBED_C/cfg"
mkdir -p "$cfg" "$TESTBED_C/Alpha" "$TESTBED_C/Projects"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
printf 'C:\\Alpha\\' >"$cfg/Alpha.QZ00"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"

testbed_wine Trevix.exe -a 'C:\Projects\' || scn_fail "-a did not end cleanly"
wait_tree 'Alpha|Projects  (C:)' || scn_fail "-a did not add Projects"

for again in 'C:\Projects' 'c:\PROJECTS\' 'C:/Projects/' 'C:\Alpha\..\Projects'; do
  testbed_wine Trevix.exe -a "$again" || scn_fail "-a $again did not end cleanly"
  e2e expect-status 'already' '"Projects  (C:)"' || scn_fail "-a $again: the status line does not say it is there"
  page expect-tree 'Alpha|Projects  (C:)' || scn_fail "-a $again added the folder a second time"
done
[ "$(ls "$cfg" | grep -c Projects)" = 1 ] || scn_fail "a second favourite on disk: $(ls "$cfg")"
testbed_wine Trevix.exe -a 'C:\Alpha' || scn_fail "-a did not end cleanly"
e2e expect-status 'already' '"Alpha"' || scn_fail "a text favourite's target was not recognised"
page expect-tree 'Alpha|Projects  (C:)' || scn_fail "Alpha was added a second time"

testbed_wine Trevix.exe -a 'C:\Gone' || scn_fail "-a did not end cleanly"
wait_tree 'Alpha|Projects  (C:)|Gone  (C:)' || scn_fail "-a did not add a missing folder"
[ "$(cat "$cfg/Gone  (C%3A).QZ02")" = 'C:\Gone' ] || scn_fail "not added as typed: $(ls "$cfg")"
e2e expect-status 'not found' 'C:\Gone' || scn_fail "the status line does not say the folder was not found"

e2e request 'Remove: "Alpha"' 'C:\Alpha\' || scn_fail "no answer"
wait_tree 'Projects  (C:)|Gone  (C:)' || scn_fail "Alpha was not removed"
[ -f "$XDG_DATA_HOME/Trash/files/Alpha.QZ00" ] || scn_fail "Alpha is not in the Recycle Bin"
e2e expect-status '"Alpha"' 'Recycle Bin' || scn_fail "the status line does not say what went where"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
