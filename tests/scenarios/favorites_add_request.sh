#!/usr/bin/env bash
# Requests to add or remove a favourite reaching a running Trevix: a second
# start with -a C:\Projects\ adds the shortcut "Projects  (C:)" to C:\Projects
# at the end of the top level without showing the window, and notepad's next
# Favourites menu leads there; -a with a folder that does not exist adds a
# text favourite. Through szTransfer, as the hook library writes it: the add
# label with a name adds a folder that is no favourite yet under that name, the remove label with a name and
# the dialog's folder removes the top-level favourite of that name leading
# there (and nothing when the folder is another), the remove label alone
# does nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"
source "$(dirname "$0")/lib/menu.sh"

scn_start
PROBE="$(scn_program scn_startup_probe)"
MENU_EXE="$(scn_program scn_menu)"

cfg="$TESTBED_C/cfg"
mkdir -p "$cfg" "$TESTBED_C/Alpha" "$TESTBED_C/Projects" "$TESTBED_C/Other"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'
printf 'C:\\Alpha\\' >"$cfg/Alpha.QZ00"

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"

testbed_wine Trevix.exe -a 'C:\Projects\' || scn_fail "-a did not end cleanly"
wait_tree 'Alpha|Projects  (C:)' || scn_fail "-a did not add Projects at the end"
[ -f "$cfg/Projects  (C%3A).lnk" ] || scn_fail "no shortcut on disk: $(ls "$cfg")"
e2e expect-link 'C:\cfg\Projects  (C%3A).lnk' 'C:\Projects' || scn_fail "the shortcut points elsewhere"
testbed_wine "$PROBE" expect-hidden || scn_fail "-a showed the window"
page expect-menu 'C:\Projects\' || scn_fail "Projects was not compiled"

testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
menu_choose FAVORITES -1 down down return
menu expect-dialog "$dialog" 'C:\Projects' name.txt || scn_fail "the added favourite did not lead to Projects"
menu close "$dialog" || scn_fail "the dialog did not close"

testbed_wine Trevix.exe -a 'C:\Gone\' || scn_fail "-a did not end cleanly"
wait_tree 'Alpha|Projects  (C:)|Gone  (C:)' || scn_fail "-a did not add a missing folder"
[ "$(cat "$cfg/Gone  (C%3A).QZ02")" = 'C:\Gone\' ] || scn_fail "not a text favourite: $(ls "$cfg")"

e2e request 'Add favourite: "Named here"' 'C:\Other\' || scn_fail "no answer"
page expect-tree 'Alpha|Projects  (C:)|Gone  (C:)|Named here' || scn_fail "the name of the request was not taken"
e2e request 'Remove: "Alpha"' 'C:\Projects\' || scn_fail "no answer"
page expect-tree 'Alpha|Projects  (C:)|Gone  (C:)|Named here' || scn_fail "Alpha was removed for another folder"
e2e request 'Remove: "Alpha"' 'C:\Alpha\' || scn_fail "no answer"
page expect-tree 'Projects  (C:)|Gone  (C:)|Named here' || scn_fail "Alpha was not removed"
[ ! -e "$cfg/Alpha.QZ00" ] || scn_fail "Alpha is still on disk"
e2e request 'Remove' || scn_fail "no answer"
e2e request 'Remove: "Nothing of that name"' || scn_fail "no answer"
page expect-tree 'Projects  (C:)|Gone  (C:)|Named here' || scn_fail "a request without a known name changed the favourites"
testbed_wine "$PROBE" expect-hidden || scn_fail "a request showed the window"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
