#!/usr/bin/env bash
# Trevix at 120 DPI (XP's "Large size" fonts; LogPixels in the prefix): the
# title-bar buttons of notepad's Open dialog lie inside the taller caption,
# end where the caption buttons begin and show their icons; every page of the
# control window, at its first size and at its smallest, shows all its
# controls whole and apart (the pages start below the taller row of tabs), as
# do the item and link dialogs and the About box. The pictures are kept next
# to the template as dpi120-<what>.png, beside dpi_normal_fonts' dpi96-*.png.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"
source "$(dirname "$0")/lib/dpi.sh"

dpi_run 120
scn_pass
