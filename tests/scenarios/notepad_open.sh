#!/usr/bin/env bash
# A third-party client: Wine's notepad opens its File > Open dialog on a
# command from a program of ours, which finds the dialog in notepad's
# process, checks it, reads its folder (a Unicode dialog), closes it and
# then notepad.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine_bg notepad
notepad=$TESTBED_BG_PID

testbed_wine "$(scn_program scn_filedlg_probe)" --notepad --folder 'C:\Trevalis' --answer utf16 ||
  scn_fail "the probe failed"
testbed_wait "$notepad" 10 || scn_fail "notepad did not end cleanly (exit $?)"
scn_pass
