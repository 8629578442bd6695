# Helpers of the folder-menu scenarios (menu_*.sh, nav_*.sh), on top of
# scenario.sh: the hook harness with a compiled favourites region and a
# stand-in control window, real clicks on the title-bar buttons (xdotool) and
# keys typed into the menu from inside Wine (scn_menu keys).

# The test bed, the folders the test favourites name, the harness with the hooks,
# the favourites region and the control window.
menu_start() {
  scn_start
  mkdir -p "$TESTBED_C/Alpha" "$TESTBED_C/Beta" "$TESTBED_C/Sub/Inner"
  MENU_EXE="$(scn_program scn_menu)"
  testbed_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
  MENU_HARNESS=$TESTBED_BG_PID
  menu ready || scn_fail "the hook harness did not get ready"
  menu compile || scn_fail "the favourites could not be compiled"
  testbed_wine_bg "$MENU_EXE" control
  MENU_CONTROL=$TESTBED_BG_PID
  # Up before the windows under test, so that it never takes the foreground from them.
  menu expect-window "menu control" >/dev/null || scn_fail "no control window"
}

menu() {
  testbed_wine "$MENU_EXE" "$@"
}

# A step of scn_msghook, the message hook driven from outside.
mh() {
  testbed_wine "$(scn_program scn_msghook)" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# Runs a scn_menu step that prints a window's buttons; sets MENU_WINDOW and
# MENU_FAVORITES / MENU_RECENT ("x y" of each button's centre).
menu_window() {
  local out
  out="$(menu "$@")" || { echo "$out" >&2; return 1; }
  echo "$out"
  MENU_WINDOW="0x$(awk '/^WINDOW/ {print $2}' <<<"$out")"
  MENU_FAVORITES="$(awk '/^FAVORITES/ {print $2, $3}' <<<"$out")"
  MENU_RECENT="$(awk '/^RECENT/ {print $2, $3}' <<<"$out")"
}

# menu_click FAVORITES|RECENT: a real click on the button of MENU_WINDOW.
menu_click() {
  local at
  if [ "$1" = FAVORITES ]; then at="$MENU_FAVORITES"; else at="$MENU_RECENT"; fi
  [ -n "$at" ] || scn_fail "no $1 button"
  # The menu takes keys only in the foreground, and a click on a caption does
  # not bring a window forward in Wine without a window manager.
  menu activate "$MENU_WINDOW" || scn_fail "the window cannot be brought forward"
  menu settle "$MENU_WINDOW" || scn_fail "the window is not ready for a click"
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
}

# menu_choose FAVORITES|RECENT ROWS KEY...: clicks the button, checks that the
# menu shows ROWS rows (-1: any) and types the keys.
menu_choose() {
  local button="$1" rows="$2"
  shift 2
  menu_click "$button"
  menu keys "$rows" "$@" || scn_fail "choosing from the $button menu failed"
}

menu_stop() {
  menu close "menu control" >/dev/null
  testbed_wait "$MENU_CONTROL" 10 || scn_fail "the control window did not end (exit $?)"
  menu stop-harness
  testbed_wait "$MENU_HARNESS" 20 || scn_fail "the harness did not release the hooks cleanly (exit $?)"
}
