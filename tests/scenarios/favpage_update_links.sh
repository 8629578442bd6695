#!/usr/bin/env bash
# "Update links..." on the favourites page of a running Trevix, with a live
# shortcut and one whose folder was removed: Cancel and the first choice
# leave the dead shortcut as it is; the second turns it into a typed
# favourite with the same number that keeps its target, in the menu too; the
# third deletes a dead shortcut. The live shortcut stays through all of it.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start

cfg="$TESTBED_C/cfg"
mkdir -p "$cfg" "$TESTBED_C/Live" "$TESTBED_C/Old"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
e2e make-link 'C:\cfg\Live.lnk' 'C:\Live' 'ObranticVM 0' || scn_fail "no shortcut"
e2e make-link 'C:\cfg\Old.lnk' 'C:\Old' 'ObranticVM 1' || scn_fail "no shortcut"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Live|Old' || scn_fail "the store was not loaded"
rmdir "$TESTBED_C/Old"

e2e update-links cancel || scn_fail "Cancel failed"
e2e update-links 0 || scn_fail "the first choice failed"
[ -f "$cfg/Old.lnk" ] || scn_fail "the dead shortcut went: $(ls "$cfg")"
page expect-tree 'Live|Old' || scn_fail "the first choice changed the favourites"

e2e update-links 1 || scn_fail "the second choice failed"
[ ! -e "$cfg/Old.lnk" ] || scn_fail "the dead shortcut is still there"
[ "$(cat "$cfg/Old.QZ01")" = 'C:\Old' ] || scn_fail "no typed favourite with the target: $(ls "$cfg")"
page expect-tree 'Live|Old' || scn_fail "the typed favourite is not shown in its place"
page expect-menu 'C:\Old' || scn_fail "the typed favourite was not compiled"
page expect-menu 'C:\Live\' || scn_fail "the live shortcut left the menu"

mkdir -p "$TESTBED_C/Older"
e2e make-link 'C:\cfg\Older.lnk' 'C:\Older' 'ObranticVM 2' || scn_fail "no shortcut"
wait_tree 'Live|Old|Older' || scn_fail "the new shortcut was not loaded"
rmdir "$TESTBED_C/Older"
e2e update-links 2 || scn_fail "the third choice failed"
[ ! -e "$cfg/Older.lnk" ] || scn_fail "the dead shortcut was not deleted"
page expect-tree 'Live|Old' || scn_fail "the deleted shortcut is still shown"
[ -f "$cfg/Live.lnk" ] && [ -f "$cfg/Old.QZ01" ] || scn_fail "more went than the dead shortcut: $(ls "$cfg")"
e2e expect-menu-lacks 'C:\Older\' || scn_fail "the deleted shortcut is still in the menu"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
