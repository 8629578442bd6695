#!/usr/bin/env bash
# The configuration folder becomes read-only while Trevix runs: hiding the
# window (a save) fails without a message, settings.cfg keeps its old bytes
# and the program keeps running; writable again, the next save writes.
#
# Read-only for the Wine process: the Unix folder loses its write bits. Root
# (as in CI) writes regardless, so then the folder is also made immutable
# (chattr +i); where that is not permitted either (no CAP_LINUX_IMMUTABLE, as
# in a default container), the program's file-size limit is set to 0 while
# the folder is "read-only" (prlimit), so that its writes fail as on a full
# disk. Planting a folder named settings.cfg.tmp does not do: the favourites
# store, which lives in the same folder, takes it for a submenu and renames it.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"
fault="$(scn_program scn_fault)"

testbed_wine "$probe" prepare-settings default 7 'C:\one\' || scn_fail "no settings file"
cfg="$(find "$TESTBED_C/users" -type d -ipath '*/obrantic/trv' | head -1)"
[ -f "$cfg/settings.cfg" ] || scn_fail "no configuration folder found"
# With SIGXFSZ ignored a write over the file-size limit fails instead of
# ending the program.
(trap '' XFSZ; exec timeout -k 5 "$(testbed_program_timeout)" "${TESTBED_START[@]}" "$TESTBED_WINE" Trevix.exe) &
program=$!
TESTBED_BG_PIDS+=("$program")
testbed_wine "$probe" expect-pixels 7 || scn_fail "the program did not start"

writable() {
  local f="$cfg/.write-probe"
  if (: >"$f") 2>/dev/null; then rm -f "$f"; return 0; fi
  return 1
}

# The Unix process of Trevix.exe (wine runs it in the process it was started as).
program_process() {
  pgrep -P "$program" | head -1
}

LOCK=""
lock_folder() {
  chmod a-w "$cfg"
  LOCK=chmod
  if writable && chattr +i "$cfg" 2>/dev/null; then LOCK=chattr; fi
  if writable; then
    prlimit --pid "$(program_process)" --fsize=0: || scn_fail "cannot limit the program's writes"
    LOCK=prlimit
  fi
  echo "configuration folder made read-only by: $LOCK"
}

unlock_folder() {
  [ "$LOCK" = chattr ] && chattr -i "$cfg"
  [ "$LOCK" = prlimit ] && prlimit --pid "$(program_process)" --fsize=unlimited:
  chmod u+w "$cfg"
  LOCK=""
}
trap 'unlock_folder 2>/dev/null; testbed_cleanup' EXIT

testbed_wine "$probe" show-tab 1 && testbed_wine "$probe" hide || scn_fail "cannot show and hide"
cp "$cfg/settings.cfg" "$TESTBED_RUN/before.cfg"

lock_folder
testbed_wine "$probe" set-pixels 9 || scn_fail "cannot change the block"
testbed_wine "$probe" show-tab 1 && testbed_wine "$probe" hide || scn_fail "cannot show and hide read-only"
testbed_wine "$fault" expect-no-box 1500 || scn_fail "a failed save showed a message"
cmp -s "$cfg/settings.cfg" "$TESTBED_RUN/before.cfg" || scn_fail "settings.cfg changed in a read-only folder"
[ ! -e "$cfg/settings.cfg.tmp" ] || scn_fail "a temporary file was left"
testbed_wine "$fault" expect-running || scn_fail "the program did not keep running"
testbed_wine "$probe" expect-pixels 9 || scn_fail "the block lost its change"

unlock_folder
testbed_wine "$probe" show-tab 1 && testbed_wine "$probe" hide || scn_fail "cannot show and hide writable"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 9' || scn_fail "the next save did not write"
[ ! -e "$cfg/settings.cfg.tmp" ] || scn_fail "a temporary file was left"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
scn_pass
