#!/usr/bin/env bash
# Posted messages per second through TrevixH's get-message hook, in a Wine
# process, against a do-nothing hook library: a message it does not look at,
# a plain key, the hot key in a window without buttons, a mouse move and a
# click with click-to-navigate on.
#   msghook_messages.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
source "$(dirname "$0")/../../scripts/bench.sh"

program="$TRV_WIN_BUILD/tests/scenarios/bench_msghook.exe"
null_hook="$TRV_WIN_BUILD/tests/bench/NullHook.dll"
[ -f "$program" ] && [ -f "$null_hook" ] || bench_die "no $program or $null_hook (the cross build makes them)"
bench_start
cd "$BENCH_C/Trevalis"
bench_wine "$program" 'C:\Trevalis\TrevixH.dll' "$(bench_winpath "$null_hook")" | tr -d '\r'
