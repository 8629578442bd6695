#!/usr/bin/env bash
# Takes docs/file-dialog.png for the README: notepad's Open dialog under a
# running Trevix, with the title-bar buttons and the Favourites menu open.
# Runs on the Wine test bed of the tests, after a build (make build):
#   docs/make-screenshot.sh [native build folder] [cross build folder]
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TRV_NATIVE_BUILD="$(realpath -m "${1:-$repo/build/native}")"
# The 32-bit build where 32-bit Wine runs, else the 64-bit one.
if "$repo/scripts/wine-arch.sh" can-run-32 >/dev/null; then
  export TRV_ARCH=32 TRV_WIN_BUILD="$(realpath -m "${2:-$repo/build/win32}")"
else
  export TRV_ARCH=64 TRV_WIN_BUILD="$(realpath -m "${2:-$repo/build/win64}")"
fi
source "$repo/tests/scenarios/lib/scenario.sh"
source "$repo/tests/scenarios/lib/buttons.sh"
out="$repo/docs/file-dialog.png"

testbed_start

# A few folders worth going to, and favourites for them: text favourites,
# a submenu and a separator, as the favourites page would store them.
c="$TESTBED_C"
mkdir -p "$c/Work/Letters" "$c/Work/Reports" "$c/Work/Invoices" "$c/Work/Projects/Website" \
  "$c/Work/Projects/Brochure" "$c/Photos/2026" "$c/Favourites/Projects.QZ02"
for f in "To the landlord.txt" "Insurance claim.txt" "Thank you, Anna.txt" "Club newsletter.txt"; do
  echo "$f" >"$c/Work/Letters/$f"
done
fav() { printf '%s' "$2" >"$c/Favourites/$1"; }
fav "Reports.QZ00" 'C:\Work\Reports\'
fav "Invoices.QZ01" 'C:\Work\Invoices\'
fav "Projects.QZ02/Website.QZ00" 'C:\Work\Projects\Website\'
fav "Projects.QZ02/Brochure.QZ01" 'C:\Work\Projects\Brochure\'
fav "---.QZ03" '---'
fav "Photos.QZ04" 'C:\Photos\2026\'

cd "$c/Trevalis"
testbed_wine_bg Trevix.exe -cf 'C:\Favourites'
testbed_wine "$(scn_program scn_startup_probe)" expect-hidden || scn_fail "Trevix did not come up"

# Notepad started in a folder that is no favourite yet opens its dialog
# there; notepad itself goes off the screen, the dialog to a clear spot.
cd "$c/Work/Letters"
testbed_wine_bg notepad
dlg="$(btn_probe notepad-open | awk '/^WINDOW/ {print $2}')"
[ -n "$dlg" ] || scn_fail "notepad's Open dialog did not show"
btn_expect "$dlg" class=1 active=1
for title in "Untitled - Notepad" "Wine System Tray"; do
  other="$(btn_find "$title")"
  [ -n "$other" ] && btn_probe post "$other" place 3000 3000 400 300 >/dev/null
done
btn_probe post "$dlg" place 40 40 600 420 >/dev/null || scn_fail "cannot place the dialog"
btn_layout "$dlg" >/dev/null
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
btn_wait_shows "$TESTBED_RUN/before.png" 2 '#FFFF00' '#FF0000' || scn_fail "no Favourites button"

# The menu opens under the button: wait until the area below it changes.
read -r bx by bw bh <<<"${BTN_RECT[2]}"
below() { testbed_region_signature "$1" "$bx" $((by + bh + 2)) 60 40; }
before="$(below "$TESTBED_RUN/before.png")"
btn_click 2
for ((i = 0; i < 50; i++)); do
  sleep 0.1
  testbed_screenshot "$TESTBED_RUN/menu.png"
  [ "$(below "$TESTBED_RUN/menu.png")" != "$before" ] && break
done
[ "$(below "$TESTBED_RUN/menu.png")" != "$before" ] || scn_fail "the Favourites menu did not open"
sleep 0.5
testbed_screenshot "$TESTBED_RUN/menu.png"

# The screen is black around the dialog and its menu: trim to them and
# give them a white margin.
"$TESTBED_CONVERT" "$TESTBED_RUN/menu.png" -trim +repage -bordercolor black -border 6 \
  -fill white -draw 'color 0,0 floodfill' -strip "$out" || scn_fail "cannot write $out"
echo "screenshot: $out ($("$TESTBED_CONVERT" "$out" -format '%wx%h' info:))"
