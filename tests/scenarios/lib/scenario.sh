# Helpers for scenario scripts, on top of the Wine test bed (scripts/testbed.sh).
#   source "$(dirname "$0")/lib/scenario.sh"; scn_start; ...; scn_pass
# Scenario programs are found in the cross build (TRV_WIN_BUILD).

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/scripts/testbed.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ids.sh"

SCN_NAME="$(basename "$0" .sh)"
SCN_PROGRAMS="${TRV_WIN_BUILD:-$TESTBED_REPO/build/win32}/tests/scenarios"

testbed_require xdotool import

# The test bed (testbed_start), with the program folder C:\Trevalis as the
# current folder.
scn_start() {
  testbed_start
  cd "$TESTBED_C/Trevalis" || testbed_die "no program folder"
}

# Path of a scenario program built by the cross configuration.
scn_program() {
  local exe="$SCN_PROGRAMS/$1.exe"
  [ -f "$exe" ] || testbed_die "no scenario program $exe (the cross build makes it)"
  echo "$exe"
}

# Writes a settings.cfg that passes the configuration-folder test (the four
# keys it looks for, at their defaults), then the given lines, each ended by
# CR LF; a key given again takes the later value. Trevix starts only on a
# folder that is empty or holds such a file.
scn_settings_file() {
  local file="$1" line
  shift
  printf 'nMaxRecent = 8\r\nnPixelsLeft = 2\r\nCurrentDir = \r\nDisplayButtons = 47\r\n' >"$file"
  for line in "$@"; do printf '%s\r\n' "$line" >>"$file"; done
}

scn_pass() {
  echo "scenario $SCN_NAME: passed"
  exit 0
}

# Fails the scenario; the screen as it was is kept next to the template.
scn_fail() {
  local shot="$TESTBED_DIR/failed-$SCN_NAME.png"
  echo "scenario $SCN_NAME: FAILED: $*" >&2
  if [ -n "${DISPLAY:-}" ] && testbed_screenshot "$shot" 2>/dev/null; then
    echo "scenario $SCN_NAME: screen at failure: $shot" >&2
  fi
  exit 1
}

# Polls up to <seconds> (scaled) for a visible X window whose whole title is
# <title>; prints its X id.
scn_wait_x_window() {
  local title="$1" seconds i id
  seconds="$(testbed_scaled "$2")"
  for ((i = 0; i < seconds * 10; i++)); do
    id="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Sets SCN_X SCN_Y SCN_W SCN_H to an X window's place on the screen.
scn_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  SCN_X=$X SCN_Y=$Y SCN_W=$WIDTH SCN_H=$HEIGHT
}

# Polls up to <seconds> (scaled) until an X window's area on the screen shows
# at least <n> colours and stays the same between two looks (painted and
# settled); the last screenshot is <shot>.
scn_wait_painted() {
  local id="$1" n="$2" seconds shot="$4" i colours sum last=""
  seconds="$(testbed_scaled "$3")"
  for ((i = 0; i < seconds * 5; i++)); do
    scn_geometry "$id"
    testbed_screenshot "$shot"
    colours="$(testbed_region_colors "$shot" "$SCN_X" "$SCN_Y" "$SCN_W" "$SCN_H")"
    sum="$(testbed_region_signature "$shot" "$SCN_X" "$SCN_Y" "$SCN_W" "$SCN_H")"
    [ "${colours:-0}" -ge "$n" ] && [ "$sum" = "$last" ] && return 0
    last="$sum"
    sleep 0.2
  done
  return 1
}
