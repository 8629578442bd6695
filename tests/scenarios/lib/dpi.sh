# The font-size scenarios (dpi_*.sh), on top of scenario.sh and buttons.sh:
# dpi_run <96|120> runs Trevix in a prefix at that DPI and checks, and keeps
# pictures of, the title-bar buttons of notepad's Open dialog, every page of
# the control window at its first and its smallest size, the item and link
# dialogs and the About box (dpi<size>-<what>.png next to the template).

source "$(dirname "${BASH_SOURCE[0]}")/trevix.sh"
dpi() { testbed_wine "$DPI" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# keep <name> <x y w h>: that part of the screen as dpi$size-<name>.png.
keep() {
  local shot="$TESTBED_RUN/shot.png"
  testbed_screenshot "$shot"
  "$TESTBED_CONVERT" "$shot" -crop "$4x$5+$2+$3" +repage "$TESTBED_DIR/dpi$size-$1.png"
}

# laid_out <title> <name>: the window's controls show whole and apart; kept as a picture.
laid_out() {
  local out
  out="$(dpi expect-laid-out "$1")" || { echo "$out"; scn_fail "at $size DPI, \"$1\" ($2) is not laid out whole"; }
  read -r _ x y w h < <(grep '^RECT' <<<"$out")
  keep "$2" "$x" "$y" "$w" "$h"
}

dpi_run() {
  size="$1"
  # Trevix stays up through all the checks of a size.
  TESTBED_TIMEOUT=240
  scn_start
  CONTROL="$(scn_program scn_control_probe)"
  FAV="$(scn_program scn_favpage)"
  DPI="$(scn_program scn_dpi)"
  mkdir -p "$TESTBED_C/cfg"
  scn_settings_file "$TESTBED_C/cfg/settings.cfg"
  printf 'C:\\Trevalis' >"$TESTBED_C/cfg/Program folder.QZ00"
  if [ "$size" != 96 ]; then
    testbed_reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$size"
  fi
  dpi metrics | tee "$TESTBED_RUN/metrics"
  grep -q "^DPI $size " "$TESTBED_RUN/metrics" || scn_fail "the prefix is not at $size DPI"

  testbed_wine_bg Trevix.exe -cf 'C:\cfg'
  trevix=$TESTBED_BG_PID
  testbed_wine "$FAV" wait || scn_fail "no favourites page"

  echo "$size DPI: title-bar buttons"
  btn_notepad_dialog
  btn_layout "$dlg" themed
  xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
  btn_wait_shows "$TESTBED_RUN/buttons.png" 2 '#FFFF00' '#FF0000' || scn_fail "no Favourites icon at $size DPI"
  btn_shows "$TESTBED_RUN/buttons.png" 0 '#800000' || scn_fail "no stay-on-top pin at $size DPI"
  read -r x y _ _ <<<"${BTN_RECT[3]}"
  keep buttons $((x - 40)) $((y - 8)) 260 40
  btn_probe post "$dlg" syscommand 0xF060 >/dev/null

  echo "$size DPI: the control window"
  testbed_wine Trevix.exe || scn_fail "the second start did not end cleanly"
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
  dpi page-command "$IDC_FAV_ADD" || scn_fail "no favourites page"
  laid_out Favourite item
  dpi close Favourite || scn_fail "the item dialog did not close"
  dpi page-command "$IDC_FAV_UPDATE_LINKS" || scn_fail "no favourites page"
  laid_out "Update Shortcuts" links
  dpi close "Update Shortcuts" || scn_fail "the link dialog did not close"

  echo "$size DPI: the About box"
  testbed_wine "$CONTROL" press "$IDC_ABOUT_BUTTON" || scn_fail "no About button"
  laid_out "About Trevalis" about
  testbed_wine "$CONTROL" answer - ok >/dev/null || scn_fail "the About box did not close"

  testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
  testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
}
