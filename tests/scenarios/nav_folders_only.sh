#!/usr/bin/env bash
# Every way a folder reaches a dialog goes to it only when it is the full
# path of an existing folder: a favourite, a recent entry, and a folder sent
# as click-to-navigate, hot keys, the control program and the tray send it
# (NAV_MAGIC), each against Wine's notepad Save As and Open dialogs with
# "name.txt" in the box, and a browse-for-folder dialog. An existing folder
# is gone to. A missing folder (a text favourite added before its folder
# existed), a file, a relative path and a path with a trailing space (the
# system would find the folder without the space) change nothing: the dialog
# keeps its folder and name, Save As saves nothing and no file appears or
# changes, the browse dialog keeps its selection.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

# The cases, the existing folder first. The relative path names a folder of
# the one the file dialogs show, C:\Alpha.
cases=('C:\Beta\' 'C:\gone1' 'C:\Alpha\doc.txt' 'Inner' 'C:\Beta ')
names=(existing missing file relative 'trailing space')
refused=(1 2 3 4)
sources=(favourite recent transfer)

# send SOURCE CASE WINDOW: case CASE reaches WINDOW from SOURCE, and the
# window's thread is done with it.
send() {
  local source="$1" i="$2" window="$3" keys
  case "$source" in
    favourite)
      # Alpha, Beta (the existing case), Sub, Tool, then Extra 1.. for the refused cases.
      if [ "$i" -eq 0 ]; then keys="down down"; else keys="$(printf 'down %.0s' $(seq $((i + 4))))"; fi
      # shellcheck disable=SC2086
      menu_choose FAVORITES -1 $keys return
      ;;
    recent) menu_choose RECENT -1 $((i + 1)) ;;
    transfer) mh nav "$window" "${cases[i]}" || scn_fail "$window did not take the transfer" ;;
  esac
  menu settle "$window" || scn_fail "$window is gone or hangs after the $source ${names[i]}"
}

# The user's files: every file in C:\ and the test folders, with its content.
files() {
  (cd "$TESTBED_C" && find . -maxdepth 1 -type f && find Alpha Beta Sub -type f) | sort |
    (cd "$TESTBED_C" && xargs -r -d '\n' md5sum)
}

# file_dialog open|save: the table against notepad's dialog.
file_dialog() {
  local kind="$1" dialog source i
  menu recent num "${cases[@]}" || scn_fail "could not set the recent list"
  menu_window notepad-dialog name.txt ${1/open/} || scn_fail "no $kind dialog with buttons"
  dialog=$MENU_WINDOW
  for source in "${sources[@]}"; do
    mh browse "$dialog" 'C:\Alpha' && mh set-box "$dialog" name.txt || scn_fail "$kind: could not go to C:\\Alpha"
    send "$source" 0 "$dialog"
    menu expect-dialog "$dialog" 'C:\Beta' name.txt || scn_fail "$kind: the $source existing folder was not gone to"
    mh browse "$dialog" 'C:\Alpha' && mh set-box "$dialog" name.txt || scn_fail "$kind: could not go back to C:\\Alpha"
    for i in "${refused[@]}"; do
      send "$source" "$i" "$dialog"
      menu expect-dialog "$dialog" 'C:\Alpha' name.txt || scn_fail "$kind: the $source ${names[i]} changed the dialog"
    done
  done
  [ "$(files)" = "$before" ] || { files; scn_fail "$kind: a file appeared or changed"; }
  menu close "$dialog" || scn_fail "the $kind dialog did not close"
}

# browse_dialog EXPECTED SOURCE CASE...: a new browse dialog (at C:\) gets the
# cases from SOURCE (all sources when none is given); OK returns EXPECTED.
browse_dialog() {
  local expected="$1" source="$2" log="$TESTBED_RUN/browse.log" browser window i s
  shift 2
  testbed_wine_bg "$MENU_EXE" browse >"$log"
  browser=$TESTBED_BG_PID
  menu_window buttons menu:browse || scn_fail "the browse dialog has no menu buttons"
  window=$MENU_WINDOW
  for s in "${sources[@]}"; do
    [ -z "$source" ] || [ "$s" = "$source" ] || continue
    for i in "$@"; do send "$s" "$i" "$window"; done
  done
  menu accept menu:browse || scn_fail "the browse dialog did not close"
  testbed_wait "$browser" 20 || scn_fail "the browse dialog returned nothing (exit $?)"
  tr -d '\r' <"$log"
  grep -qxF "SELECTED $expected" <(tr -d '\r' <"$log") || scn_fail "the browse dialog did not return $expected ($source $*)"
}

menu_start
mkdir -p "$TESTBED_C/Alpha/Inner"
echo "the user's text" >"$TESTBED_C/Alpha/doc.txt"
menu compile "${cases[@]:1}" || scn_fail "the favourites could not be compiled"
before="$(files)"

testbed_wine_bg notepad
file_dialog save
file_dialog open

menu recent num "${cases[@]}" || scn_fail "could not set the recent list"
browse_dialog 'C:\' '' "${refused[@]}"
for source in "${sources[@]}"; do browse_dialog 'C:\Beta' "$source" 0; done

[ "$(files)" = "$before" ] || { files; scn_fail "a file appeared or changed"; }
menu_stop
scn_pass
