#!/usr/bin/env bash
# The favourites page of a running Trevix, driven from another process as a
# user would: favourites added through the item dialog, a submenu named at
# once, a separator, renamed, edited and deleted (to the Recycle Bin), a file
# copied into the store by another program picked up after the watcher's
# pause; each change on disk and in the compiled menu, and the result in the
# Favourites menu of notepad's Open dialog without a restart. Delete all asks
# first and keeps settings.cfg.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/trevix.sh"
source "$(dirname "$0")/lib/menu.sh"

scn_start
MENU_EXE="$(scn_program scn_menu)"
cfg="$TESTBED_C/cfg"
mkdir -p "$cfg" "$TESTBED_C/Alpha" "$TESTBED_C/Beta" "$TESTBED_C/outside"
printf 'C:\\dropped' >"$TESTBED_C/outside/Dropped.QZ07"
scn_settings_file "$cfg/settings.cfg" 'nMaxRecent = 9'

testbed_wine_bg Trevix.exe -cf 'C:\cfg'
trevix=$TESTBED_BG_PID
page wait || scn_fail "no favourites page"
testbed_wine Trevix.exe || scn_fail "the second start did not hand over"

page add Alpha 'C:\Alpha' || scn_fail "adding through the item dialog failed"
[ -f "$cfg/Alpha.lnk" ] || scn_fail "no Alpha.lnk"
page expect-menu 'C:\Alpha\' || scn_fail "Alpha not compiled"

page new-submenu Work || scn_fail "the new submenu was not named"
[ -d "$cfg/Work.QZ01" ] || scn_fail "no Work.QZ01: $(ls "$cfg")"
# The new submenu is selected: the next favourite goes into it.
page add Beta 'C:\Beta' || scn_fail "adding into the submenu failed"
page expect-tree 'Alpha|Work[Beta]' || scn_fail "wrong tree after adding"
[ -f "$cfg/Work.QZ01/Beta.lnk" ] || scn_fail "no Work.QZ01/Beta.lnk"

page select Alpha && page new-separator || scn_fail "no separator"
page expect-tree 'Alpha|---|Work[Beta]' || scn_fail "wrong tree after the separator"
[ -f "$cfg/---.QZ01" ] && [ -d "$cfg/Work.QZ02" ] || scn_fail "not renumbered: $(ls "$cfg")"

page rename Alpha First || scn_fail "renaming failed"
[ -f "$cfg/First.lnk" ] && [ ! -e "$cfg/Alpha.lnk" ] || scn_fail "not renamed on disk: $(ls "$cfg")"

page edit Beta Typed 'C:\typed\target' || scn_fail "editing failed"
[ "$(cat "$cfg/Work.QZ02/Typed.QZ00")" = 'C:\typed\target' ] || scn_fail "not edited on disk"
page expect-menu 'C:\typed\target' || scn_fail "the edit was not compiled"

page delete --- || scn_fail "deleting failed"
[ ! -e "$cfg/---.QZ01" ] || scn_fail "the separator is still there"
# Wine's Recycle Bin is the desktop's trash folder.
[ -f "$XDG_DATA_HOME/Trash/files/---.QZ01" ] || scn_fail "the separator is not in the Recycle Bin"
page expect-tree 'First|Work[Typed]' || scn_fail "wrong tree after deleting"

page copy-in 'C:\outside\Dropped.QZ07' 'C:\cfg' 'First|Work[Typed]|Dropped' ||
  scn_fail "a file copied in by another program did not show up as it should"
page expect-menu 'C:\dropped' || scn_fail "the reload was not compiled"

# What the page made, in notepad's Favourites menu: First, Work >, Dropped, ...
testbed_wine_bg notepad
menu_window notepad-dialog name.txt || scn_fail "no Open dialog with buttons"
dialog=$MENU_WINDOW
menu_choose FAVORITES -1 down return
menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "First did not lead to C:\\Alpha"
menu close "$dialog" || scn_fail "the dialog did not close"

page delete-all no || scn_fail "delete all did not ask"
page expect-tree 'First|Work[Typed]|Dropped' || scn_fail "No deleted something"
page delete-all yes || scn_fail "delete all did not ask"
page expect-tree '' || scn_fail "Yes left favourites"
[ -f "$cfg/settings.cfg" ] || scn_fail "settings.cfg went too"
[ -z "$(ls "$cfg" | grep -v '^settings.cfg$')" ] || scn_fail "left in the store: $(ls "$cfg")"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$trevix" 10 || scn_fail "Trevix did not end cleanly (exit $?)"
scn_pass
