#!/usr/bin/env bash
# Layout and paint cost of the title-bar buttons per WM_NCPAINT on an
# 800-pixel-wide dialog, against Wine's own frame repaint of that window with
# a do-nothing hook library's hooks installed (button_paint_bench.cpp).
#   buttons_paint.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
export TRV_TIMEOUT="${TRV_TIMEOUT:-600}"
source "$(dirname "$0")/../../scripts/testbed.sh"

program="$TRV_WIN_BUILD/tests/bench/button_paint_bench.exe"
null_hook="$TRV_WIN_BUILD/tests/bench/NullHook.dll"
[ -f "$program" ] && [ -f "$null_hook" ] || testbed_die "no $program or $null_hook (the cross build makes them)"
testbed_start
cd "$TESTBED_C/Trevalis"
testbed_wine "$program" "$(testbed_winpath "$null_hook")" | tr -d '\r'
