#!/usr/bin/env bash
# A WinRAR-type window's folder is read from its address box only while that
# box is one of its controls, as navigation uses it: with the slot's box
# pointing at a window of another process whose title names a folder,
# closing the window records nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
testbed_wine_bg "$(scn_program scn_navfix)"
fixtures=$TESTBED_BG_PID
testbed_wine_bg "$(scn_program scn_msghook)" fixture plain 'C:\Beta' 'C:\Beta' 640 150
menu expect-window 'C:\Beta' >/dev/null || scn_fail "no window titled C:\\Beta"
menu buttons nav:winrar >/dev/null || scn_fail "the WinRAR-type window got no buttons"

menu recent || scn_fail "could not empty the recent list"
menu slot-edit nav:winrar 'C:\Beta' || scn_fail "could not point the slot at the other window"
menu close nav:winrar || scn_fail "the WinRAR-type window did not close"
menu expect-recent || scn_fail "another process's window was read as the address box"

for title in nav:std nav:std2 nav:5013 nav:tfile nav:corel 'C:\Beta'; do
  menu close "$title" || scn_fail "$title did not close"
done
testbed_wait "$fixtures" 10 || scn_fail "the fixtures did not end (exit $?)"
menu_stop
scn_pass
