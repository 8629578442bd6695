#!/usr/bin/env bash
# Another program holds settings.cfg open while Trevix starts: the defaults
# stand in, and nothing is saved over the user's file, neither at -quit nor
# when the window is hidden, until a load has read it. Once the file is free
# it is read without the window; showing the window tries at once.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

testbed_wine "$probe" prepare-settings default 7 'C:\one\' || scn_fail "no settings file"
cfg="$(find "$TESTBED_C/users" -type d -ipath '*/obrantic/trv' | head -1)"
[ -f "$cfg/settings.cfg" ] || scn_fail "no configuration folder found"
cp "$cfg/settings.cfg" "$TESTBED_RUN/before.cfg"

# Held during the start and still at -quit.
testbed_wine_bg "$probe" hold-settings default
holder=$TESTBED_BG_PID
testbed_wine "$probe" expect-held default || scn_fail "the file is not held"
testbed_wine_bg Trevix.exe
program=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 2 || scn_fail "the defaults do not stand in"
testbed_wine "$probe" hide || scn_fail "cannot hide"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
testbed_wine "$probe" release || scn_fail "cannot let the file go"
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
cmp -s "$cfg/settings.cfg" "$TESTBED_RUN/before.cfg" || scn_fail "settings.cfg was saved over"
testbed_new_logon

# Held during the start, let go: read without the window, saved at -quit.
testbed_wine_bg "$probe" hold-settings default
holder=$TESTBED_BG_PID
testbed_wine "$probe" expect-held default || scn_fail "the file is not held"
testbed_wine_bg Trevix.exe
program=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 2 || scn_fail "the defaults do not stand in"
testbed_wine "$probe" release || scn_fail "cannot let the file go"
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
testbed_wine "$probe" await-pixels 7 || scn_fail "the free file was not read"
testbed_wine "$probe" expect-hidden || scn_fail "the window showed"
testbed_wine "$probe" set-pixels 6 || scn_fail "cannot change the block"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 6' || scn_fail "the save after the late read did not write"
testbed_wine "$probe" expect-setting default 'C:\one\' || scn_fail "the recent list was lost"
cp "$TESTBED_RUN/before.cfg" "$cfg/settings.cfg"
testbed_new_logon

# Held during the start, let go; showing the window reads it, and the next hide saves.
testbed_wine_bg "$probe" hold-settings default
holder=$TESTBED_BG_PID
testbed_wine "$probe" expect-held default || scn_fail "the file is not held"
testbed_wine_bg Trevix.exe
program=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 2 || scn_fail "the defaults do not stand in"
testbed_wine "$probe" release || scn_fail "cannot let the file go"
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
testbed_wine "$probe" show-tab 1 || scn_fail "cannot show"
testbed_wine "$probe" expect-pixels 7 || scn_fail "showing the window did not read the file"
testbed_wine "$probe" set-pixels 8 || scn_fail "cannot change the block"
testbed_wine "$probe" hide || scn_fail "cannot hide"
testbed_wine "$probe" expect-setting default 'nPixelsLeft = 8' || scn_fail "the save after the read did not write"
testbed_wine "$probe" expect-setting default 'C:\one\' || scn_fail "the recent list was lost"
testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
scn_pass
