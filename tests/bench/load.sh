#!/usr/bin/env bash
# The load scenario: 8 processes each open and close 25 file dialogs at once
# while Trevix runs and its favourites store changes, as `make test` runs it
# (each dialog's close waits about 2 s for a window manager the test bed has
# not: LOAD_DIALOGS=100 makes the full size, four minutes). Prints the run's
# figures.
#   load.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
LOAD_PROCESSES=8 LOAD_DIALOGS="${LOAD_DIALOGS:-25}" bash "$(dirname "$0")/../scenarios/load_dialogs.sh"
