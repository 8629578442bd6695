#!/usr/bin/env bash
# "Update links..." on the favourites page of a running Trevix, with a live
# shortcut and one whose folder was removed: Cancel and the first choice
# leave the dead shortcut as it is; the second turns it into a typed
# favourite with the same number that keeps its target, in the menu too; the
# third deletes a dead shortcut. The live shortcut stays through all of it.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis" || bench_die "no program folder"
E2E="$(scn_program scn_e2e_trevix)"
FAV="$(scn_program scn_favpage)"
e2e() { bench_wine "$E2E" "$@"; }
page() { bench_wine "$FAV" "$@"; }

# The watcher reloads a change from outside after its pause.
wait_tree() {
  local i
  for ((i = 0; i < 25; i++)); do
    page expect-tree "$1" >/dev/null && return 0
    sleep 0.2
  done
  page expect-tree "$1"
}

cfg="$BENCH_C/cfg"
mkdir -p "$cfg" "$BENCH_C/Live" "$BENCH_C/Old"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
e2e make-link 'C:\cfg\Live.lnk' 'C:\Live' 'ObranticVM 0' || scn_fail "no shortcut"
e2e make-link 'C:\cfg\Old.lnk' 'C:\Old' 'ObranticVM 1' || scn_fail "no shortcut"

bench_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$BENCH_BG_PID
page wait || scn_fail "no favourites page"
page expect-tree 'Live|Old' || scn_fail "the store was not loaded"
rmdir "$BENCH_C/Old"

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

mkdir -p "$BENCH_C/Older"
e2e make-link 'C:\cfg\Older.lnk' 'C:\Older' 'ObranticVM 2' || scn_fail "no shortcut"
wait_tree 'Live|Old|Older' || scn_fail "the new shortcut was not loaded"
rmdir "$BENCH_C/Older"
e2e update-links 2 || scn_fail "the third choice failed"
[ ! -e "$cfg/Older.lnk" ] || scn_fail "the dead shortcut was not deleted"
page expect-tree 'Live|Old' || scn_fail "the deleted shortcut is still shown"
[ -f "$cfg/Live.lnk" ] && [ -f "$cfg/Old.QZ01" ] || scn_fail "more went than the dead shortcut: $(ls "$cfg")"
e2e expect-menu-lacks 'C:\Older\' || scn_fail "the deleted shortcut is still in the menu"

bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
bench_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
