# shellcheck shell=bash
# Helpers of the page scenarios (pages_*.sh), on top of scenario.sh: the two
# probes that look at a running control program's pages and the windows they
# act on, real clicks on the page's check boxes, and the settings file.

PAGES_PROBE="$(scn_program scn_pages_probe)"
PAGES_E2E="$(scn_program scn_pages_e2e)"

pages() {
  testbed_wine "$PAGES_PROBE" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

e2e() {
  testbed_wine "$PAGES_E2E" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# Clicks control ID of the page on show after checking its state (checked,
# unchecked, enabled, disabled).
click_box() {
  local out x y
  out="$(pages box "$@")" || {
    echo "$out"
    scn_fail "control $*"
  }
  read -r _ x y < <(echo "$out" | grep '^BOX ')
  xdotool mousemove "$x" "$y" click 1
}

# Prints the handle from a probe's "WINDOW <hwnd>" line.
window_of() {
  awk '/^WINDOW/ {print $2}' <<<"$1"
}

# The lines of a section of settings.cfg ("Recent" or "Exceptions"),
# without the markers.
cfg_section() {
  tr -d '\r' <"$1" | awk -v m="--- $2 ---" '$0 == m {inside = !inside; next} inside'
}

# Polls up to 10 s, scaled, until settings.cfg holds the line.
cfg_wait_line() {
  local file="$1" line="$2" i
  for ((i = 0; i < $(testbed_scaled 100); i++)); do
    [ -f "$file" ] && tr -d '\r' <"$file" | grep -qxF -- "$line" && return 0
    sleep 0.1
  done
  return 1
}
