#!/usr/bin/env bash
# File dialogs that cannot size themselves: Wine's old two-list Open dialog and
# a dialog with a toolbar and an extra template are enlarged by 125 % and
# their controls moved and stretched with them.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"

bench_start
cd "$BENCH_C/Trevalis"

bench_wine_bg "$(scn_program hook_harness)" 'C:\Trevalis\TrevixH.dll'
harness=$BENCH_BG_PID

bench_wine "$(scn_program scn_resize_layout)" || scn_fail "the dialogs were not laid out as expected"
bench_wait "$harness" 20 || scn_fail "the harness did not end cleanly (exit $?)"
scn_pass
