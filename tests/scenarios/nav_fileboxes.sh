#!/usr/bin/env bash
# A favourite chosen in file boxes of the kinds Wine has no program for
# (fixture windows with the class names and control ids the library knows):
# typed into both name boxes and confirmed with OK, after which an empty box
# stays empty and a name that stood only in the second box goes back there;
# the 5013 dialog's own button; TfFileDlg's Enter character; the Corel box's
# inner dialog OK; WinRAR's address box with a real Enter key.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

# choose_alpha TITLE: C:\Alpha\ from the window's Favourites menu.
choose_alpha() {
  menu_window buttons "$1" || scn_fail "$1 has no Favourites button"
  menu_choose FAVORITES -1 down return
}

# expect TITLE ID TEXT
expect() {
  menu expect-text "$@" || scn_fail "$1: control $2 is not as expected"
}

menu_start
testbed_wine_bg "$(scn_program scn_navfix)"
fixtures=$TESTBED_BG_PID

choose_alpha nav:std
expect nav:std 999 'ok:C:\Alpha\|C:\Alpha\'
expect nav:std "$FILEDLG_NAME_COMBO" ''
expect nav:std "$FILEDLG_NAME_EDIT" ''

choose_alpha nav:std2
expect nav:std2 999 'ok:C:\Alpha\|C:\Alpha\'
expect nav:std2 "$FILEDLG_NAME_COMBO" ''
expect nav:std2 "$FILEDLG_NAME_EDIT" 'old.txt'

choose_alpha nav:5013
expect nav:5013 999 'go:C:\Alpha\'

choose_alpha nav:tfile
expect nav:tfile 999 'enter:C:\Alpha\'

choose_alpha nav:corel
expect nav:corel 999 'ok:C:\Alpha\'

choose_alpha nav:winrar
expect nav:winrar 999 'enter:C:\Alpha\'

for w in std std2 5013 tfile corel winrar; do menu close "nav:$w" >/dev/null || scn_fail "nav:$w did not close"; done
testbed_wait "$fixtures" 10 || scn_fail "the fixtures did not end (exit $?)"
menu_stop
scn_pass
