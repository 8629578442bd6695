#!/usr/bin/env bash
# The file-dialog options page of a running Trevix and notepad's next Open
# dialog: percentages outside 75..300 are corrected (50 shows 75, 1000 shows
# 300); switching the details view off greys its controls and keeps their
# bits; with 150 % wide, 110 % high and the details view on, a new Open dialog
# opens enlarged by exactly those percentages of the size it has without
# resizing, in the report view.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/pages.sh"

scn_start
testbed_wine_bg Trevix.exe
pages wait-control || scn_fail "the control program did not start with its hooks"
testbed_wine_bg notepad.exe
np="$(window_of "$(e2e notepad)")"
[ -n "$np" ] || scn_fail "notepad did not show"
# The control window sits at the top left: clicks on the page must not land on notepad.
pages move "$np" 680 440 || scn_fail "cannot move notepad"

echo "resizing off: the dialog's own size"
pages show-tab 3 || scn_fail "the options page did not show"
click_box "$IDC_OPT_RESIZE" checked
e2e expect-block ResizeFlags 0 || scn_fail "resizing stayed on"
read -r _ dialog w0 h0 view < <(e2e open-dialog "$np" | grep '^DIALOG ')
[ -n "${dialog:-}" ] || scn_fail "no Open dialog"
echo "  ${w0}x${h0}, view $view"
[ "$view" != report ] || scn_fail "the list is in the report view already"
e2e close "$dialog" || scn_fail "the dialog did not close"

echo "percentages corrected into 75..300"
pages show-tab 3 || scn_fail "the options page did not show again"
e2e set-number "$IDC_OPT_WIDTH" 50 && e2e expect-text "$IDC_OPT_WIDTH" 75 || scn_fail "50 % is not shown as 75"
e2e expect-block ResizeWidth 75 || scn_fail "50 % is not stored as 75"
e2e set-number "$IDC_OPT_HEIGHT" 1000 && e2e expect-text "$IDC_OPT_HEIGHT" 300 || scn_fail "1000 % is not shown as 300"
e2e expect-block ResizeHeight 300 || scn_fail "1000 % is not stored as 300"

echo "details view off greys its controls and keeps their bits"
click_box "$IDC_OPT_DETAILS" unchecked enabled
e2e expect-block DetailesView 0x01 || scn_fail "the details bit is not set"
click_box "$IDC_OPT_SIZE_COLUMNS" unchecked enabled
e2e expect-block DetailesView 0x03 || scn_fail "the column-size bit is not set"
click_box "$IDC_OPT_DETAILS" checked
e2e expect-block DetailesView 0x02 || scn_fail "the column-size bit went with the details bit"
pages box "$IDC_OPT_SIZE_COLUMNS" checked disabled >/dev/null || scn_fail "the column-size box is not greyed"
pages box "$IDC_OPT_SORT_SIZE" disabled >/dev/null || scn_fail "the sort box is not greyed"
click_box "$IDC_OPT_DETAILS" unchecked
e2e expect-block DetailesView 0x03 || scn_fail "the details bit did not come back"
pages box "$IDC_OPT_SIZE_COLUMNS" checked enabled >/dev/null || scn_fail "the column-size box stayed greyed"

echo "150 % wide, 110 % high, resizing on"
e2e set-number "$IDC_OPT_WIDTH" 150 && e2e expect-block ResizeWidth 150 || scn_fail "150 % not stored"
e2e set-number "$IDC_OPT_HEIGHT" 110 && e2e expect-block ResizeHeight 110 || scn_fail "110 % not stored"
click_box "$IDC_OPT_RESIZE" unchecked
e2e expect-block ResizeFlags 1 || scn_fail "resizing is not on"
read -r _ dialog w h view < <(e2e open-dialog "$np" | grep '^DIALOG ')
[ -n "${dialog:-}" ] || scn_fail "no Open dialog"
want_w=$((w0 * 150 / 100)) want_h=$((h0 * 110 / 100))
echo "  ${w}x${h} (wanted ${want_w}x${want_h}), view $view"
[ "$w" = "$want_w" ] && [ "$h" = "$want_h" ] || scn_fail "the dialog is ${w}x${h}, not ${want_w}x${want_h}"
[ "$view" = report ] || scn_fail "the list is in view $view, not the report view"
e2e close "$dialog" || scn_fail "the dialog did not close"

testbed_wine Trevix.exe -quit || scn_fail "-quit did not end cleanly"
scn_pass
