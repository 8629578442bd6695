#!/usr/bin/env bash
# Dragging favourites with the mouse in the tree of a running Trevix: an
# item dragged onto the lower edge of the last item goes to the end of the
# level, an item dropped on the middle of a submenu goes into it; the files
# on disk follow (moved and renumbered).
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

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
