#!/usr/bin/env bash
# Wine's browse-for-folder dialog (SHBrowseForFolder) gets the Favourites
# button; choosing a favourite folder selects it in the dialog, so that OK
# returns it (C:\Alpha\ is selected as C:\Alpha). One choice per dialog: Wine
# looks for the new selection from the tree's first visible item only, so a
# second choice depends on where the first one scrolled the tree. The folder
# a browse dialog shows cannot be known (its process's folder is not it):
# its Favourites menu offers no add item, and closing it records nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

# browse_choose FOLDER KEY...: a new dialog, a favourite chosen with the keys, OK.
browse_choose() {
  local folder="$1" log="$TESTBED_RUN/browse.log" browser
  shift
  testbed_wine_bg "$MENU_EXE" browse >"$log"
  browser=$TESTBED_BG_PID
  menu_window buttons menu:browse || scn_fail "the browse dialog has no menu buttons"
  menu_choose FAVORITES -1 "$@"
  menu settle "$MENU_WINDOW" || scn_fail "the browse dialog hangs"
  menu accept menu:browse || scn_fail "the browse dialog did not close"
  testbed_wait "$browser" 20 || scn_fail "the browse dialog returned nothing (exit $?)"
  cat "$log"
  grep -qxF "SELECTED $folder"$'\r' "$log" || grep -qxF "SELECTED $folder" "$log" ||
    scn_fail "the dialog did not return $folder"
}

menu_start
testbed_wine_bg "$MENU_EXE" browse >/dev/null
browser=$TESTBED_BG_PID
menu_window buttons menu:browse || scn_fail "the browse dialog has no menu buttons"
menu recent || scn_fail "could not empty the recent list"
testbed_wine "$(scn_program scn_msghook)" transfer unchanged || scn_fail "no block"
menu_choose FAVORITES -1 escape
testbed_wine "$(scn_program scn_msghook)" expect-transfer unchanged || scn_fail "the menu offered to add a folder"
menu settle "$MENU_WINDOW" || scn_fail "the browse dialog hangs"
menu accept menu:browse || scn_fail "the browse dialog did not close"
testbed_wait "$browser" 20 || scn_fail "the browse dialog returned nothing (exit $?)"
menu expect-recent || scn_fail "closing the browse dialog recorded a folder"

browse_choose 'C:\Alpha' down return
browse_choose 'C:\Sub\Inner' down down down right return
menu_stop
scn_pass
