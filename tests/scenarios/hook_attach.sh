#!/usr/bin/env bash
# Installing and releasing the hooks as the control program does: a copy
# without a block stays passive, InstallMsgHooks twice gives the same block,
# ReleaseMsgHooks waits while busyCount says an action is in progress and then
# restores the calling process's windows while other processes keep theirs,
# and installing again gives that process's shown windows their buttons back;
# a process that loads the theme library after ours gets themed buttons.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start

testbed_wine "$(scn_program hook_attach)" 'C:\Trevalis\TrevixH.dll' || scn_fail "attach checks failed"
testbed_wine "$(scn_program hook_attach)" 'C:\Trevalis\TrevixH.dll' Theme || scn_fail "theme checks failed"
scn_pass
