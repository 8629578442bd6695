#!/usr/bin/env bash
# An Explorer-type window (a fixture of class CabinetWClass: Wine's own
# explorer is not one) has no box to type into: a favourite folder opens in a
# shell window of its own, and a favourite that is a quoted program with a
# parameter starts that program with it.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
testbed_wine_bg "$MENU_EXE" explorer
menu_window buttons menu:explorer || scn_fail "the Explorer-type window has no Favourites button"

menu_choose FAVORITES -1 down return
menu expect-window Alpha || scn_fail "no shell window for C:\\Alpha\\"
menu close Alpha || scn_fail "the shell window did not close"

# Tool is "<scn_menu.exe>" mark C:\tool-ran.txt
menu_choose FAVORITES -1 down down down down return
menu expect-file 'C:\tool-ran.txt' || scn_fail "the quoted program did not run with its parameter"

menu close menu:explorer || scn_fail "the fixture did not close"
menu_stop
scn_pass
