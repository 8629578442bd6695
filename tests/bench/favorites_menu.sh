#!/usr/bin/env bash
# Time from a click on the Favourites button of Wine's notepad Open dialog to
# the menu on screen, for a small menu and for 1,000 favourites on three
# levels (the library checks the whole compiled region before loading it),
# against Wine's own system menu from a right click on the dialog's caption,
# the two taking turns (favorites_menu_bench.cpp); the small menu in classic
# and in themed drawing, the large one in classic.
#   favorites_menu.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_TIMEOUT="${TRV_TIMEOUT:-600}"
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
source "$(dirname "$0")/../scenarios/lib/scenario.sh"
source "$(dirname "$0")/../scenarios/lib/menu.sh"

program="$TRV_WIN_BUILD/tests/bench/favorites_menu_bench.exe"
[ -f "$program" ] || testbed_die "no $program (the cross build makes it)"
menu_start
testbed_wine_bg notepad
menu_window notepad-dialog name.txt >/dev/null || testbed_die "no Open dialog with buttons"
echo "small menu (6 favourites), themed:"
testbed_wine "$program" "$MENU_WINDOW" 12 favorites_menu_small_themed themed | tr -d '\r'
echo "small menu (6 favourites), classic:"
testbed_wine "$program" "$MENU_WINDOW" 12 favorites_menu_small classic | tr -d '\r'
menu compile-large >/dev/null || testbed_die "the large menu could not be compiled"
echo "1,000 favourites on three levels, classic:"
testbed_wine "$program" "$MENU_WINDOW" 12 favorites_menu_large classic | tr -d '\r'
menu close "$MENU_WINDOW" >/dev/null
menu_stop
