#!/usr/bin/env bash
# File dialogs under load, with Trevix against without: 8 processes each open
# and close LOAD_RATIO_DIALOGS (3) Open dialogs at once (scn_load.cpp), once while
# Trevix runs (each dialog closed as soon as it has its buttons) and once with
# no Trevix (closed at the same timer's first tick); after a warm-up pair the
# two take turns over LOAD_ROUNDS rounds (ABBA), Trevix started and ended
# with -quit around each of its turns. Prints the time of one dialog in each
# process.
#   load_ratio.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
source "$(dirname "$0")/../../scripts/testbed.sh"

processes=8 dialogs="${LOAD_RATIO_DIALOGS:-3}" rounds="${LOAD_ROUNDS:-8}" folders=5
TESTBED_TIMEOUT=$((120 + dialogs * 6))
programs="$TRV_WIN_BUILD/tests/scenarios"
load="$programs/scn_load.exe" probe="$programs/scn_startup_probe.exe"
for p in "$load" "$probe"; do [ -f "$p" ] || testbed_die "no $p (the cross build makes it)"; done

testbed_start
cd "$TESTBED_C/Trevalis"
for ((n = 0; n < processes; n++)); do
  for ((k = 0; k < folders; k++)); do mkdir -p "$TESTBED_C/load/w$n/d$k"; done
done
testbed_wine "$probe" prepare-settings default 2 >/dev/null || testbed_die "no settings file"

# Runs the workers of one side at once; prints the milliseconds of one dialog.
run_side() {
  local mode="$1" n pids=() start_ns
  start_ns=$(date +%s%N)
  for ((n = 0; n < processes; n++)); do
    testbed_wine_bg "$load" "$mode" "$n" "$dialogs" "$folders" >/dev/null
    pids+=("$TESTBED_BG_PID")
  done
  for n in "${pids[@]}"; do
    testbed_wait "$n" "$TESTBED_TIMEOUT" || testbed_die "a $mode worker failed (exit $?)"
  done
  awk -v a="$start_ns" -v b="$(date +%s%N)" -v n="$dialogs" 'BEGIN { printf "%.1f", (b - a) / 1e6 / n }'
}

with_trevix() {
  local program
  testbed_wine_bg Trevix.exe
  program=$TESTBED_BG_PID
  testbed_wine "$probe" expect-pixels 2 >/dev/null || testbed_die "Trevix did not start"
  run_side worker
  testbed_wine Trevix.exe -quit >/dev/null
  testbed_wait "$program" 20 >/dev/null || testbed_die "Trevix did not end"
}

# The first pair warms the file caches and Wine's libraries for both sides.
b="$(run_side bare)" || exit 1
m="$(with_trevix)" || exit 1
echo "warm-up: $m ms with Trevix, $b ms without"
measured=() baseline=()
for ((r = 0; r < rounds; r++)); do
  if ((r % 2 == 0)); then
    b="$(run_side bare)" || exit 1
    m="$(with_trevix)" || exit 1
  else
    m="$(with_trevix)" || exit 1
    b="$(run_side bare)" || exit 1
  fi
  echo "round $((r + 1)): $m ms with Trevix, $b ms without"
  measured+=("$m") baseline+=("$b")
done

# The FIGURE line of BenchClock.h, from the rounds above.
printf '%s %s\n' "${measured[*]}" "${baseline[*]}" | awk -v n="$rounds" '
  function q(v, k, p,   i, j, t, at) {
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    at = p * (k - 1) + 1; i = int(at)
    return i >= k ? v[k] : v[i] + (v[i + 1] - v[i]) * (at - i)
  }
  { for (i = 1; i <= n; i++) { m[i] = $i; b[i] = $(i + n); if (b[i] > 0) r[++valid] = m[i] / b[i]; sum += m[i] } }
  END {
    printf "FIGURE load_dialog %.5g %.5g ms rounds=%d asked=%d ratio=%.5g,%.5g,%.5g range=%.5g,%.5g mean=%.5g\n",
      q(m, n, 0.5), q(b, n, 0.5), valid, n, q(r, valid, 0.25), q(r, valid, 0.5), q(r, valid, 0.75), q(m, n, 0.25),
      q(m, n, 0.75), sum / n
  }'
