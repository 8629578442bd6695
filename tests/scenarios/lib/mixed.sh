# Helpers of the mixed scenarios (mixed_*.sh, run as mixed.* with
# TRV_ARCH=mixed): the 64-bit package in a win64 prefix whose 32-bit programs
# run too, as on 64-bit Windows. Sourced after scenario.sh.

MIXED_NOTEPAD64='C:\windows\notepad.exe'
MIXED_NOTEPAD32='C:\windows\syswow64\notepad.exe'
MIXED_NOTEPAD_TITLE='Untitled - Notepad'


# The Unix pids of this prefix's companions, one a line: the processes whose
# command line is TrevixH32.exe with a process id (the harness's names it
# without one).
mixed_companions() {
  local pid
  for pid in $(pgrep -f 'TrevixH32\.exe"? +[0-9]+'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
}

# Polls up to <seconds> (scaled) until exactly <n> companions run, other than
# the pids given after; prints their pids.
mixed_wait_companions() {
  local n="$1" seconds i pids old
  seconds="$(testbed_scaled "$2")"
  shift 2
  for ((i = 0; i < seconds * 10; i++)); do
    pids="$(mixed_companions)"
    for old in "$@"; do pids="$(grep -vxF "$old" <<<"$pids")"; done
    if [ "$(grep -c . <<<"$pids")" -eq "$n" ]; then
      echo "$pids"
      return 0
    fi
    sleep 0.1
  done
  echo "companions running: $(mixed_companions | tr '\n' ' ')" >&2
  return 1
}

# Starts notepad of <bitness> (32 or 64), opens its Open dialog with <name>
# typed into the file box and expects its buttons (menu_window: MENU_WINDOW,
# MENU_FAVORITES, MENU_RECENT).
mixed_notepad_dialog() {
  local bits="$1" name="$2" exe
  if [ "$bits" = 32 ]; then exe="$MIXED_NOTEPAD32"; else exe="$MIXED_NOTEPAD64"; fi
  testbed_wine_bg "$exe"
  MIXED_NOTEPAD=$TESTBED_BG_PID
  menu_window notepad-dialog "$name" >/dev/null || scn_fail "$bits-bit notepad's Open dialog has no buttons"
}

# Closes the dialog (its folder is recorded) and its notepad.
mixed_close_notepad() {
  menu close "$MENU_WINDOW" || scn_fail "the dialog did not close"
  menu close "$MIXED_NOTEPAD_TITLE" || scn_fail "notepad did not close"
  testbed_wait "$MIXED_NOTEPAD" 20 || scn_fail "notepad did not end (exit $?)"
}
