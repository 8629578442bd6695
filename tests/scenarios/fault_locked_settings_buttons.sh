#!/usr/bin/env bash
# settings.cfg switches every button off, but another program holds it while
# Trevix starts: the defaults stand in, with their buttons and the hooks.
# Once the file is read late, the hooks go, and notepad's Open dialog, open
# and left as it was, loses its buttons at once, not at its next repaint.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"
source "$(dirname "$0")/lib/pages.sh"

scn_start
probe="$(scn_program scn_startup_probe)"

testbed_wine "$probe" prepare-settings default 7 || scn_fail "no settings file"
cfg="$(find "$TESTBED_C/users" -type d -ipath '*/obrantic/trv' | head -1)"
[ -f "$cfg/settings.cfg" ] || scn_fail "no configuration folder found"
sed -i 's/^DisplayButtons = 47/DisplayButtons = 0/' "$cfg/settings.cfg"
grep -q '^DisplayButtons = 0' "$cfg/settings.cfg" || scn_fail "the buttons were not switched off in the file"

testbed_wine_bg "$probe" hold-settings default
holder=$TESTBED_BG_PID
testbed_wine "$probe" expect-held default || scn_fail "the file is not held"
testbed_wine_bg Trevix.exe
program=$TESTBED_BG_PID
testbed_wine "$probe" expect-pixels 2 || scn_fail "the defaults do not stand in"
testbed_wine "$probe" expect-hooks in || scn_fail "the defaults' buttons did not bring the hooks"

btn_notepad_dialog
btn_expect "$dlg" active=1 kinds=3412
btn_layout "$dlg" themed
btn_wait_shows "$TESTBED_RUN/before.png" 1 '#000000' || scn_fail "no roll-up icon"
btn_shows "$TESTBED_RUN/before.png" 0 '#800000' || scn_fail "no stay-on-top pin"

echo "the file let go: its settings are read, and the buttons go"
testbed_wine "$probe" release || scn_fail "cannot let the file go"
testbed_wait "$holder" 10 || scn_fail "the holder did not end"
testbed_wine "$probe" await-pixels 7 || scn_fail "the free file was not read"
pages expect-buttons 0 || scn_fail "the file's button settings were not taken"
testbed_wine "$probe" expect-hooks out || scn_fail "the hooks stayed with every button off"
strip_wait_plain "$TESTBED_RUN/after.png" '#800000' '#000000' '#FFFF00' '#FF0000' ||
  scn_fail "the dialog's buttons stayed drawn"
testbed_wine "$probe" expect-hidden || scn_fail "the window showed"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
testbed_wait "$program" 20 || scn_fail "the program did not end cleanly (exit $?)"
testbed_wine "$probe" expect-setting default 'DisplayButtons = 0' || scn_fail "the file's buttons were saved over"
scn_pass
