#!/usr/bin/env bash
# Layout and paint cost of the title-bar buttons per WM_NCPAINT on an
# 800-pixel-wide dialog, against Wine's own frame repaint of that window.
#   buttons_paint.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
source "$(dirname "$0")/../scenarios/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"
bench_wine "$(scn_program bench_button_paint)" | tr -d '\r'
