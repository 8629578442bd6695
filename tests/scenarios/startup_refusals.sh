#!/usr/bin/env bash
# Starts that end at once: -quit with no control program running ends
# quietly; a system newer than Windows XP, a missing TrvRes.dll and a
# missing TrevixH.dll each show their message and end the program.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

# Runs Trevix in the background, answers its message box (probe command and
# argument given) and checks that it then ends with exit code 1.
expect_refusal() {
  local what="$1" pid
  shift
  testbed_wine_bg Trevix.exe
  pid=$TESTBED_BG_PID
  testbed_wine "$probe" "$@" || scn_fail "$what: wrong or no message"
  testbed_wait "$pid" 10
  local rc=$?
  [ $rc -eq 1 ] || scn_fail "$what: exit code $rc, expected 1"
  testbed_wine "$probe" expect-no-block || scn_fail "$what: the block stays"
}

start=$SECONDS
testbed_wine Trevix.exe -quit || scn_fail "-quit with none running did not end cleanly"
[ $((SECONDS - start)) -lt 10 ] || scn_fail "-quit with none running took too long"
testbed_wine "$probe" expect-no-block || scn_fail "-quit left a block behind"

testbed_wine reg add 'HKCU\Software\Wine' /v Version /d win7 /f >/dev/null 2>&1
expect_refusal "Windows 7" message \
  "Sorry, Trevalis can only be used under Windows XP or older versions of Windows.This program will now exit."
testbed_wine reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null 2>&1

mv TrvRes.dll TrvRes.dll.away
expect_refusal "no TrvRes.dll" message "TrvRes.dll not found (err 126, 0x7E), exiting."
mv TrvRes.dll.away TrvRes.dll

mv TrevixH.dll TrevixH.dll.away
expect_refusal "no TrevixH.dll" message-string "$IDS_HOOK_LIBRARY_FAILED"
mv TrevixH.dll.away TrevixH.dll
scn_pass
