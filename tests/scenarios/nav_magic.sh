#!/usr/bin/env bash
# A folder sent to a file dialog from another process (NAV_MAGIC, as
# click-to-navigate sends it) is acted on only by a dialog that takes input.
# A fixture dialog whose OK notes what it saw and handles messages for a
# while: disabled by its own message box, it takes no folder (its OK runs
# once, for the folder sent after the box is gone); while it handles messages
# inside its OK (still enabled), it takes no second folder either.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/menu.sh"

menu_start
testbed_wine_bg "$(scn_program scn_navfix)" pump
fixture=$TESTBED_BG_PID
menu buttons nav:pump >/dev/null || scn_fail "the fixture dialog got no buttons"

mh modal nav:pump open || scn_fail "the dialog did not show its box"
mh nav nav:pump 'C:\Beta' || scn_fail "the dialog does not answer under its box"
mh modal nav:pump close || scn_fail "the dialog's box did not close"
mh nav nav:pump 'C:\Alpha' || scn_fail "the dialog does not answer"
once='ok:C:\Alpha|C:\Alpha end'
menu expect-text nav:pump 999 "$once" || scn_fail "the dialog took a folder while its box was up"

testbed_wine_bg "$(scn_program scn_msghook)" nav nav:pump 'C:\Beta'
first=$TESTBED_BG_PID
menu expect-text nav:pump 999 "$once ok:C:\Beta|C:\Beta" || scn_fail "the folder did not reach OK"
mh nav nav:pump 'C:\Sub' || scn_fail "the dialog does not answer while it waits"
testbed_wait "$first" 20 || scn_fail "the first request did not end (exit $?)"
menu expect-text nav:pump 999 "$once ok:C:\Beta|C:\Beta end" || scn_fail "a second folder went in while the first was handled"

menu close nav:pump || scn_fail "the fixture did not close"
testbed_wait "$fixture" 10 || scn_fail "the fixture did not end (exit $?)"
menu_stop
scn_pass
