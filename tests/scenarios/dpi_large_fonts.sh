#!/usr/bin/env bash
# Trevix at 96 and at 120 DPI (XP's "Large size" fonts; LogPixels in the
# prefix): the title-bar buttons of notepad's Open dialog lie inside the
# caption, whatever its height, end where the caption buttons begin and show
# their icons; every page of the control window, at its first size and at its
# smallest, shows all its controls whole and apart, as do the item and link
# dialogs and the About box. The pictures are kept next to the template as
# dpi<96|120>-<what>.png, to be looked at side by side.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"

bench_start
cd "$BENCH_C/Trevalis" || bench_die "no program folder"
E2E="$(scn_program scn_e2e_trevix)"
CONTROL="$(scn_program scn_control_probe)"
FAV="$(scn_program scn_favpage)"
DPI="$(scn_program scn_dpi)"
e2e() { bench_wine "$E2E" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
dpi() { bench_wine "$DPI" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# keep <name> <x y w h>: that part of the screen as dpi$size-<name>.png.
keep() {
  local shot="$BENCH_RUN/shot.png"
  bench_screenshot "$shot"
  "$BENCH_CONVERT" "$shot" -crop "$4x$5+$2+$3" +repage "$BENCH_DIR/dpi$size-$1.png"
}

# laid_out <title> <name>: the window's controls show whole and apart; kept as a picture.
laid_out() {
  local out
  out="$(dpi expect-laid-out "$1")" || { echo "$out"; scn_fail "at $size DPI, \"$1\" ($2) is not laid out whole"; }
  read -r _ x y w h < <(grep '^RECT' <<<"$out")
  keep "$2" "$x" "$y" "$w" "$h"
}

drag_grip() {
  local gx gy
  read -r gx gy < <(e2e grip) || scn_fail "no size grip"
  xdotool mousemove "$gx" "$gy" mousedown 1 sleep 0.3 mousemove $((gx + $1 / 2)) $((gy + $2 / 2)) \
    sleep 0.2 mousemove $((gx + $1)) $((gy + $2)) sleep 0.3 mouseup 1
  bench_wine "$CONTROL" expect-visible >/dev/null
}

mkdir -p "$BENCH_C/cfg"
printf 'C:\\Trevalis' >"$BENCH_C/cfg/Program folder.QZ00"
for size in 96 120; do
  [ "$size" = 120 ] && bench_reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120
  dpi metrics | tee "$BENCH_RUN/metrics"
  grep -q "^DPI $size " "$BENCH_RUN/metrics" || scn_fail "the prefix is not at $size DPI"

  bench_wine_bg Trevix.exe -cf 'C:\cfg'
  trevix=$BENCH_BG_PID
  bench_wine "$FAV" wait || scn_fail "no favourites page"

  echo "$size DPI: title-bar buttons"
  bench_wine_bg notepad
  dlg="$(btn_probe notepad-open | awk '/^WINDOW/ {print $2}')"
  [ -n "$dlg" ] || scn_fail "notepad's Open dialog did not show"
  btn_layout "$dlg" themed
  xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
  btn_wait_shows "$BENCH_RUN/buttons.png" 2 '#FFFF00' '#FF0000' || scn_fail "no Favourites icon at $size DPI"
  btn_shows "$BENCH_RUN/buttons.png" 0 '#800000' || scn_fail "no stay-on-top pin at $size DPI"
  read -r x y _ _ <<<"${BTN_RECT[3]}"
  keep buttons $((x - 40)) $((y - 8)) 260 40
  btn_probe post "$dlg" syscommand 0xF060 >/dev/null

  echo "$size DPI: the control window"
  bench_wine Trevix.exe || scn_fail "the second start did not end cleanly"
  tabs="$(e2e tabs)" || scn_fail "no tabs: $tabs"
  for tab in 1 2 3 4 5; do
    read -r x y < <(awk -v n="$tab" '$1 == "TAB" && $2 == n {print $3, $4}' <<<"$tabs")
    xdotool mousemove "$x" "$y" click 1
    e2e expect-page "$tab" || scn_fail "at $size DPI tab $tab does not show its page"
    laid_out Trevalis "tab$tab"
  done
  drag_grip -700 -600
  e2e expect-min-size || scn_fail "the grip did not shrink the window to its minimum"
  tabs="$(e2e tabs)" || scn_fail "no tabs: $tabs"
  for tab in 1 2 3 4 5; do
    read -r x y < <(awk -v n="$tab" '$1 == "TAB" && $2 == n {print $3, $4}' <<<"$tabs")
    xdotool mousemove "$x" "$y" click 1
    e2e expect-page "$tab" || scn_fail "at $size DPI tab $tab does not show its page at the smallest size"
    laid_out Trevalis "minimum-tab$tab"
  done

  echo "$size DPI: the item and link dialogs"
  dpi page-command 1015 || scn_fail "no favourites page"
  laid_out Favourite item
  dpi close Favourite || scn_fail "the item dialog did not close"
  dpi page-command 1104 || scn_fail "no favourites page"
  laid_out "Update Shortcuts" links
  dpi close "Update Shortcuts" || scn_fail "the link dialog did not close"

  echo "$size DPI: the About box"
  bench_wine "$CONTROL" press 1012 || scn_fail "no About button"
  laid_out "About Trevalis" about
  bench_wine "$CONTROL" answer - ok >/dev/null || scn_fail "the About box did not close"

  bench_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
  bench_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
done
scn_pass
