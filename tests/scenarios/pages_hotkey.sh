#!/usr/bin/env bash
# The hot-key page of a running Trevix: the recent-list size 3 keeps the
# three most recent of eight folders; a plain letter typed into the
# Favourites hot-key control becomes Ctrl+Shift+letter, is stored when the
# control window loses activation, opens the Favourites menu in notepad's
# next Open dialog at once, and is in settings.cfg after the next save.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/pages.sh"

scn_start
cfg="$TESTBED_C/cfg"
mkdir -p "$cfg"
recent=()
for i in 1 2 3 4 5 6 7 8; do recent+=("C:\\Recent$i"); done
scn_settings_file "$cfg/settings.cfg"
{
  printf -- '--- Recent ---\r\n'
  printf '%s\r\n' "${recent[@]}"
  printf -- '--- Recent ---\r\n'
} >>"$cfg/settings.cfg"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
pages wait-control || scn_fail "the control program did not start with its hooks"
e2e expect-recent "${recent[@]}" || scn_fail "the eight recent folders were not loaded"
testbed_wine_bg notepad.exe
np="$(window_of "$(e2e notepad)")"
[ -n "$np" ] || scn_fail "notepad did not show"
pages move "$np" 680 440 || scn_fail "cannot move notepad"

echo "recent list size 3: the three most recent folders stay"
pages show-tab 4 || scn_fail "the hot-key page did not show"
e2e set-number "$IDC_KEY_MAX_RECENT" 3 || scn_fail "the recent-list size was not taken"
e2e expect-block nMaxRecent 3 || scn_fail "nMaxRecent is not 3"
e2e expect-recent "${recent[@]:0:3}" || scn_fail "the recent list was not cut to the first three"

echo "a plain F in the Favourites hot-key control becomes Ctrl+Shift+F"
# 0x0346: Ctrl (2) and Shift (1) in the high byte, 'F' in the low one.
e2e type-hotkey "$IDC_KEY_FAVORITES" F 0x0346 || scn_fail "the hot-key control does not hold Ctrl+Shift+F"
e2e expect-block wFavKey 0 || scn_fail "the hot key was stored before the window lost activation"

echo "the control window loses activation: the hot key is stored"
e2e activate "$np" || scn_fail "notepad could not be brought forward"
e2e expect-block wFavKey 0x46 && e2e expect-block wFavMod 3 || scn_fail "the hot key was not stored"
e2e expect-hotkey "$IDC_KEY_FAVORITES" 0x0346 || scn_fail "the hot-key control changed"

echo "Ctrl+Shift+F in notepad's Open dialog opens the Favourites menu"
read -r _ dialog _ < <(e2e open-dialog "$np" | grep '^DIALOG ')
[ -n "${dialog:-}" ] || scn_fail "no Open dialog"
e2e no-hotkey-menu "$dialog" F c || scn_fail "Ctrl+F alone opened a menu"
e2e hotkey-menu "$dialog" F cs || scn_fail "the hot key did not open the Favourites menu"
e2e close "$dialog" || scn_fail "the dialog did not close"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
for line in 'wFavKey = 70' 'wFavMod = 3' 'nMaxRecent = 3'; do
  cfg_wait_line "$cfg/settings.cfg" "$line" || scn_fail "settings.cfg lacks \"$line\""
done
n="$(cfg_section "$cfg/settings.cfg" Recent | wc -l)"
[ "$n" -le 3 ] || scn_fail "settings.cfg keeps $n recent folders"
scn_pass
