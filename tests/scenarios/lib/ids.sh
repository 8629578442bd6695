# Control, string and command ids for the scenario scripts, read from the C++
# headers that declare them, so that a script names what it presses:
#   resources/resource_ids.h, resources/dialogs/*_ids.h  IDC_*, IDS_*, ID_* as named there
#   shared/FileDialogIds.h (trv::filedlg::kNameCombo)    FILEDLG_NAME_COMBO
#   shared/SharedBlock.h (trv::CMD_RECENT_FROM_WIN)      CMD_RECENT_FROM_WIN
# Sourced by scenario.sh.

ids_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"

# NAME=value lines for the decimal ids of the headers.
ids_from_headers() {
  sed -n -E 's/^#define (ID[A-Z0-9_]*)[[:space:]]+([0-9]+)([^0-9xX].*)?$/\1=\2/p' \
    "$ids_repo/resources/resource_ids.h" "$ids_repo/resources/dialogs/"*_ids.h
  # kCamelCase -> FILEDLG_CAMEL_CASE
  sed -n -E 's/^constexpr int k([A-Za-z0-9]+) = ([0-9]+);.*/\1 \2/p' "$ids_repo/shared/FileDialogIds.h" |
    while read -r name value; do
      echo "FILEDLG_$(sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' <<<"$name" | tr a-z A-Z)=$value"
    done
  sed -n -E 's/^constexpr unsigned (CMD_[A-Z0-9_]+) = ([0-9]+);.*/\1=\2/p' "$ids_repo/shared/SharedBlock.h"
}

eval "$(ids_from_headers)"
