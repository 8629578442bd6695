#!/usr/bin/env bash
# Load: LOAD_PROCESSES processes (8) each open and close LOAD_DIALOGS Open
# dialogs of Wine's comdlg32 (25 here; `make bench` runs 8 x 100 through
# tests/bench/load.sh) at the same time, while Trevix runs and favourites are
# added to and removed from its configuration folder. No process crashes or
# hangs, every dialog gets its buttons, no slot is left to a window that is
# gone, every recent entry is one of the dialogs' folders, the favourites
# region still loads as a menu and notepad's Favourites menu still opens.
# Prints the run's figures (also as FIGURE lines for the benchmark table).
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

processes="${LOAD_PROCESSES:-8}" dialogs="${LOAD_DIALOGS:-25}" folders=5
# A worker that has not finished by then hangs.
worker_limit=$((60 + dialogs * 3))
TESTBED_TIMEOUT=$((worker_limit + 30))

scn_start
probe="$(scn_program scn_startup_probe)"
load="$(scn_program scn_load)"
MENU_EXE="$(scn_program scn_menu)"
for ((n = 0; n < processes; n++)); do
  for ((k = 0; k < folders; k++)); do mkdir -p "$TESTBED_C/load/w$n/d$k"; done
done

# No recent folders to begin with: every entry at the end comes from a dialog.
testbed_wine "$probe" prepare-settings default 2 || scn_fail "no settings file"
cfg="$(find "$TESTBED_C/users" -type d -ipath '*/obrantic/trv' | head -1)"
[ -n "$cfg" ] || scn_fail "no configuration folder found"
testbed_wine_bg Trevix.exe
program=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 2 || scn_fail "the program did not start"

testbed_wine_bg "$load" background "$(testbed_winpath "$cfg")" 'C:\load\stop' >"$TESTBED_RUN/background.log"
background=$TESTBED_BG_PID
start_ns=$(date +%s%N)
workers=()
for ((n = 0; n < processes; n++)); do
  testbed_wine_bg "$load" worker "$n" "$dialogs" "$folders" >"$TESTBED_RUN/worker$n.log"
  workers+=("$TESTBED_BG_PID")
done
failures=0
for ((n = 0; n < processes; n++)); do
  testbed_wait "${workers[n]}" "$worker_limit"
  rc=$?
  tr -d '\r' <"$TESTBED_RUN/worker$n.log"
  case $rc in
    0) ;;
    124) echo "worker $n hung"; failures=$((failures + 1)) ;;
    *) echo "worker $n failed (exit $rc)"; failures=$((failures + 1)) ;;
  esac
done
seconds="$(awk -v a="$start_ns" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')"
: >"$TESTBED_C/load/stop"
testbed_wait "$background" 20 || scn_fail "the background changes did not end"
tr -d '\r' <"$TESTBED_RUN/background.log"
kill -0 "$program" 2>/dev/null || scn_fail "Trevix did not survive the load"
[ "$failures" -eq 0 ] || scn_fail "$failures of $processes processes failed"

opened="$(cat "$TESTBED_RUN"/worker*.log | tr -d '\r' | awk '/dialogs opened/ {sum += $3} END {print sum + 0}')"
echo "load: $processes processes opened and closed $opened dialogs in $seconds s"
echo "FIGURE load_dialogs $opened - dialogs"

testbed_wine "$load" check "$processes" "$folders" | tr -d '\r' ||
  scn_fail "the block is not as it should be after the load"

testbed_wine_bg notepad
menu_window notepad-dialog name.txt >/dev/null || scn_fail "no Open dialog with buttons after the load"
menu_click FAVORITES
menu keys -1 escape || scn_fail "the Favourites menu did not open after the load"
menu close "$MENU_WINDOW" || scn_fail "the dialog did not close"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 20 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
