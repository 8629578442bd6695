#!/usr/bin/env bash
# The checks and pictures of dpi_large_fonts at 96 DPI, XP's normal font
# size: dpi96-<what>.png next to the template, to be looked at beside the
# dpi120-*.png. At its smallest the control window still shows every page whole.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"
source "$(dirname "$0")/lib/dpi.sh"

dpi_run 96
scn_pass
