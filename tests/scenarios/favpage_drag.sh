#!/usr/bin/env bash
# Dragging favourites with the mouse in the tree of a running Trevix: an
# item dragged onto the lower edge of the last item goes to the end of the
# level, an item dropped on the middle of a submenu goes into it; the files
# on disk follow (moved and renumbered). Then a drop from another program's
# window, whose source deletes what it offered when told "move": a favourite
# of another store, the user's file and the user's shortcut come in (the
# shortcut with its arguments and working folder) and all three stay where
# they were.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"

scn_start
cfg="$TESTBED_C/cfg"
mkdir -p "$cfg/Sub.QZ02"
scn_settings_file "$cfg/settings.cfg"
printf 'C:\\alpha' >"$cfg/Alpha.QZ00"
printf 'C:\\beta' >"$cfg/Beta.QZ01"
printf 'C:\\inner' >"$cfg/Sub.QZ02/Inner.QZ00"
printf 'C:\\gamma' >"$cfg/Gamma.QZ03"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
testbed_wine Trevix.exe || scn_fail "the second start did not hand over"
page expect-tree 'Alpha|Beta|Sub[Inner]|Gamma' || scn_fail "the store was not loaded"

# drag <label> <target label> <top|middle|bottom>: a real drag with the left button.
drag() {
  local from to
  # Wine's console ends lines with CR LF.
  from="$(page point "$1" middle | tr -d '\r')" || scn_fail "no $1 in the tree"
  to="$(page point "$2" "$3" | tr -d '\r')" || scn_fail "no $2 in the tree"
  read -r fx fy <<<"$from"
  read -r tx ty <<<"$to"
  xdotool mousemove "$fx" "$fy"
  sleep 0.2
  xdotool mousedown 1
  # Past the drag threshold first, then on to the target in steps.
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((fx + (tx - fx) * i / 8 + 6))" "$((fy + (ty - fy) * i / 8))"
    sleep 0.15
  done
  xdotool mousemove "$tx" "$ty"
  sleep 0.4
  xdotool mouseup 1
}

drag Alpha Gamma bottom
page expect-tree 'Beta|Sub[Inner]|Gamma|Alpha' || scn_fail "Alpha did not go to the end"
[ -f "$cfg/Beta.QZ00" ] && [ -d "$cfg/Sub.QZ01" ] && [ -f "$cfg/Gamma.QZ02" ] &&
  [ -f "$cfg/Alpha.QZ03" ] || scn_fail "not renumbered on disk: $(ls "$cfg")"

drag Beta Sub middle
page expect-tree 'Sub[Inner|Beta]|Gamma|Alpha' || scn_fail "Beta did not go into Sub"
[ -f "$cfg/Sub.QZ01/Beta.QZ01" ] || scn_fail "Beta's file is not in Sub: $(ls -R "$cfg")"

source_prog="$(scn_program scn_drag_source)"
mkdir -p "$TESTBED_C/outside" "$TESTBED_C/other"
printf 'C:\\note' >"$TESTBED_C/other/Note.QZ07"
printf "the user's report" >"$TESTBED_C/outside/report.doc"
testbed_wine "$source_prog" link 'C:\outside\Tool.lnk' 'C:\outside\report.doc' '-x "a b"' 'C:\outside' ||
  scn_fail "no shortcut to drag"
fields="$(testbed_wine "$source_prog" fields 'C:\outside\Tool.lnk' | tr -d '\r')"
tool_bytes="$(md5sum <"$TESTBED_C/outside/Tool.lnk")"
result="$TESTBED_C/outside/result.txt"
testbed_wine_bg "$source_prog" drag 'C:\outside\result.txt' 'C:\other\Note.QZ07' \
  'C:\outside\report.doc' 'C:\outside\Tool.lnk'
source_pid=$TESTBED_BG_PID
for ((i = 0; i < $(testbed_scaled 50); i++)); do
  grep -q '^ready' "$result" 2>/dev/null && break
  sleep 0.2
done
read -r _ sx sy <"$result" || scn_fail "the drag source did not come up"
to="$(page point Alpha bottom | tr -d '\r')" || scn_fail "no Alpha in the tree"
read -r tx ty <<<"$to"
xdotool mousemove "$sx" "$sy"
sleep 0.2
xdotool mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove "$((sx + (tx - sx) * i / 8))" "$((sy + (ty - sy) * i / 8))"
  sleep 0.15
done
xdotool mousemove "$tx" "$ty"
sleep 0.4
xdotool mouseup 1
testbed_wait "$source_pid" 20 || scn_fail "the drag source did not end (exit $?)"
grep -q '^effect 4$' "$result" || scn_fail "the drop told its source: $(cat "$result")"
page expect-tree 'Sub[Inner|Beta]|Gamma|Alpha|Note|report|Tool' ||
  scn_fail "the drop did not add all three"
[ -f "$TESTBED_C/other/Note.QZ07" ] && [ "$(cat "$TESTBED_C/outside/report.doc")" = "the user's report" ] &&
  [ "$(md5sum <"$TESTBED_C/outside/Tool.lnk")" = "$tool_bytes" ] ||
  scn_fail "a dropped original is gone or changed: $(ls "$TESTBED_C/outside" "$TESTBED_C/other")"
copied="$(testbed_wine "$source_prog" fields 'C:\cfg\Tool.lnk' | tr -d '\r')"
[ -n "$fields" ] && [ "$copied" = "$fields" ] || scn_fail "the shortcut came in as '$copied', not '$fields'"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
