#!/usr/bin/env bash
# The load scenario at its full size: 8 processes each open and close 100
# file dialogs at once while Trevix runs and its favourites store changes
# (`make test` runs it with 25 dialogs each). Prints the run's figures.
#   load.sh <cross build folder> <native build folder>
set -uo pipefail
export TRV_WIN_BUILD="$1" TRV_NATIVE_BUILD="$2"
LOAD_PROCESSES=8 LOAD_DIALOGS=100 bash "$(dirname "$0")/../scenarios/load_dialogs.sh"
