#!/usr/bin/env bash
# The exceptions page of a running Trevix: notepad added through the page's
# Open dialog is stored as 0c and its lower-cased path; "ignore entirely"
# makes it 0d, and notepad's next window and Open dialog get no buttons while
# another program keeps its own; unticked, notepad's windows get their buttons
# again. Each state is in settings.cfg after the save that follows (hiding the
# control window, quitting).
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/pages.sh"

NOTEPAD='C:\windows\system32\notepad.exe'
ENTRY='c:\windows\system32\notepad.exe'

# Starts notepad from its full path, as the entry names it; sets NP to its
# window (not in a subshell: the test bed must know the program it started).
start_notepad() {
  testbed_wine_bg "$NOTEPAD"
  NP="$(window_of "$(e2e notepad)")"
  [ -n "$NP" ] || scn_fail "notepad did not show"
}

scn_start
cfg="$TESTBED_C/cfg"
mkdir -p "$cfg"
scn_settings_file "$cfg/settings.cfg"
testbed_wine_bg Trevix.exe -cf 'C:\cfg'
pages wait-control || scn_fail "the control program did not start with its hooks"

echo "notepad added through the Open dialog"
pages show-tab 5 || scn_fail "the exceptions page did not show"
e2e add-program 'C:\WINDOWS\system32\NOTEPAD.EXE' || scn_fail "adding through the Open dialog failed"
e2e expect-exceptions "0c $ENTRY" || scn_fail "the new entry is not 0c and the lower-cased path"

echo "ignored entirely: 0d, saved when the control window hides"
click_box "$IDC_EXC_IGNORE" unchecked
e2e expect-exceptions "0d $ENTRY" || scn_fail "the entry is not 0d"
e2e expect-hidden "$IDC_EXC_NO_TOPMOST" || scn_fail "the other option boxes are still shown"
testbed_wine "$(scn_program scn_control_probe)" press "$IDC_HIDE_BUTTON" || scn_fail "the hide button was not pressed"
cfg_wait_line "$cfg/settings.cfg" "0d $ENTRY" || scn_fail "settings.cfg lacks the entry"

echo "notepad's next window and Open dialog get no buttons"
start_notepad
np=$NP
e2e expect-examined "$np" excluded || scn_fail "notepad's window was not left alone"
read -r _ dialog _ < <(e2e open-dialog "$np" | grep '^DIALOG ')
[ -n "${dialog:-}" ] || scn_fail "no Open dialog"
e2e expect-examined "$dialog" excluded || scn_fail "notepad's Open dialog was not left alone"
e2e close "$dialog" || scn_fail "the dialog did not close"

echo "another program keeps its buttons"
testbed_wine_bg "$(scn_program hook_fixture)" plain
fixture=$TESTBED_BG_PID
fx="$(window_of "$(e2e window fx:plain)")"
[ -n "$fx" ] || scn_fail "the fixture window did not show"
e2e expect-examined "$fx" buttons || scn_fail "the other program lost its buttons"
e2e close "$fx" && testbed_wait "$fixture" 10 || scn_fail "the fixture did not end"

echo "unticked: notepad's next windows get their buttons again"
e2e close "$np" || scn_fail "notepad did not close"
pages show-tab 5 || scn_fail "the exceptions page did not show again"
click_box "$IDC_EXC_IGNORE" checked
e2e expect-exceptions "0c $ENTRY" || scn_fail "the entry is not 0c again"
pages box "$IDC_EXC_NO_TOPMOST" >/dev/null || scn_fail "the other option boxes are not shown again"
start_notepad
np=$NP
e2e expect-examined "$np" buttons || scn_fail "notepad's window has no buttons"
read -r _ dialog _ < <(e2e open-dialog "$np" | grep '^DIALOG ')
[ -n "${dialog:-}" ] || scn_fail "no Open dialog"
e2e expect-examined "$dialog" buttons || scn_fail "notepad's Open dialog has no buttons"
e2e close "$dialog" || scn_fail "the dialog did not close"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
cfg_wait_line "$cfg/settings.cfg" "0c $ENTRY" || scn_fail "settings.cfg lacks the unticked entry"
[ "$(cfg_section "$cfg/settings.cfg" Exceptions)" = "0c $ENTRY" ] ||
  scn_fail "settings.cfg holds other exceptions: $(cfg_section "$cfg/settings.cfg" Exceptions)"
scn_pass
