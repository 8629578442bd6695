#!/usr/bin/env bash
# A Wine desktop that is slow to come up does not cost the run its windows.
# Wine waits 10 s for its desktop process; a program that starts while that
# process is slower gets no display driver and can create no window at all.
# Here the desktop process of a new logon is held still for 15 s, and the
# program started after the logon still creates a window.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
KEEPER="$(testbed_win_build)/tests/testbed/desktop_keeper.exe"

# Pids of this prefix's desktop processes (other runs have their own).
desktop_pids() {
  local pid
  for pid in $(pgrep -f 'explorer.exe /desktop'); do
    grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
}

# Holds the next desktop process that is not one of <old pids> still for
# 15 s; prints its pid.
hold_next_desktop() {
  local old=" $* " pid i
  for ((i = 0; i < 1200; i++)); do
    for pid in $(desktop_pids); do
      [[ "$old" == *" $pid "* ]] && continue
      kill -STOP "$pid" && echo "$pid"
      sleep 15
      kill -CONT "$pid"
      return 0
    done
    sleep 0.05
  done
  return 1
}

held="$TESTBED_RUN/held-desktop"
hold_next_desktop $(desktop_pids) >"$held" &
holder=$!
testbed_new_logon
testbed_wine "$KEEPER" --check || scn_fail "a program started after a slow desktop could not create a window"
wait "$holder" || scn_fail "no new desktop process appeared to hold"
[ -s "$held" ] || scn_fail "no new desktop process was held"
scn_pass
