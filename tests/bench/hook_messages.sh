#!/usr/bin/env bash
# Cost per message through TrevixH's hooks against a do-nothing hook library
# of the same shape, sent and posted to a window the library leaves alone, with
# our hook procedure's own share and Wine's (hook_message_bench.cpp).
#   hook_messages.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
export TRV_TIMEOUT="${TRV_TIMEOUT:-600}"
source "$(dirname "$0")/../../scripts/testbed.sh"

program="$TRV_WIN_BUILD/tests/bench/hook_message_bench.exe"
null_hook="$TRV_WIN_BUILD/tests/bench/NullHook.dll"
[ -f "$program" ] && [ -f "$null_hook" ] || testbed_die "no $program or $null_hook (the cross build makes them)"
testbed_start
cd "$TESTBED_C/Trevalis"
testbed_wine "$program" 'C:\Trevalis\TrevixH.dll' "$(testbed_winpath "$null_hook")" | tr -d '\r'
