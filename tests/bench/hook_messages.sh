#!/usr/bin/env bash
# Messages per second to a window the hook library leaves alone, in a Wine
# process, with TrevixH's hooks installed against a do-nothing hook library
# of the same shape. Target: ratio <= 1.10.
#   hook_messages.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
source "$(dirname "$0")/../../scripts/bench.sh"

program="$TRV_WIN_BUILD/tests/bench/hook_message_bench.exe"
null_hook="$TRV_WIN_BUILD/tests/bench/NullHook.dll"
[ -f "$program" ] && [ -f "$null_hook" ] || bench_die "no $program or $null_hook (the cross build makes them)"
bench_start
cd "$BENCH_C/Trevalis"
bench_wine "$program" 'C:\Trevalis\TrevixH.dll' "$(bench_winpath "$null_hook")" | tr -d '\r'
