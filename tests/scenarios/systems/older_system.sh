#!/usr/bin/env bash
# The 32-bit build under an older Windows version Wine is told to report
# (TRV_WINE_VERSION: win98, nt40 or win2k): each scenario of the list runs
# under it, on a prefix of its own, after a look that the version is the one
# asked for. A version above 5 (vista) checks the refusal instead.
# The list: start-up and later starts, notepad's Open dialog with its buttons
# from Trevix and -quit unrolling a window of another process, the buttons
# drawn classic (the themed look starts at 5.1), favourites navigation with
# the typed name kept, recent capture, roll-up and pin, hot keys.
#   TRV_WINE_VERSION=win98 older_system.sh
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scenarios="$(dirname "$here")"
version="${TRV_WINE_VERSION:-}"
SCENARIOS=(startup_first_start hook_trevix buttons_notheme favorites_open_add_remove recent_notepad
  buttons_window msghook_hotkeys)

# What GetVersionExA says under each version: platform, major, minor.
case "$version" in
  win95) expect="1 4 0" ;;
  win98) expect="1 4 10" ;;
  winme) expect="1 4 90" ;;
  nt40) expect="2 4 0" ;;
  win2k) expect="2 5 0" ;;
  vista) expect="2 6 0" ;;
  *) echo "older_system: TRV_WINE_VERSION must be win95, win98, winme, nt40, win2k or vista" >&2; exit 2 ;;
esac

# The version seen, and for vista the refusal, in a test bed of this script.
(
  source "$scenarios/lib/scenario.sh"
  SCN_NAME="older_system_$version"
  scn_start
  # shellcheck disable=SC2086  # three words
  testbed_wine "$(scn_program scn_version)" expect $expect || scn_fail "Wine does not report $version"
  [ "$version" = vista ] || exit 0
  probe="$(scn_program scn_startup_probe)"
  testbed_wine_bg Trevix.exe
  pid=$TESTBED_BG_PID
  testbed_wine "$probe" message \
    "Sorry, Trevalis can only be used under Windows XP or older versions of Windows.This program will now exit." ||
    scn_fail "no refusal under $version"
  testbed_wait "$pid" 10
  rc=$?
  [ $rc -eq 1 ] || scn_fail "exit code $rc after the refusal, expected 1"
  testbed_wine "$probe" expect-no-block || scn_fail "the refusal left a block"
  exit 0
) || exit 1
if [ "$version" = vista ]; then
  echo "scenario older_system_$version: passed (refused)"
  exit 0
fi

failed=()
for name in "${SCENARIOS[@]}"; do
  start=$SECONDS
  if bash "$scenarios/$name.sh" >"${TMPDIR:-/tmp}/older_system.$$.log" 2>&1; then
    echo "ok   $name under $version ($((SECONDS - start)) s)"
  else
    echo "FAIL $name under $version ($((SECONDS - start)) s):"
    sed 's/^/    /' "${TMPDIR:-/tmp}/older_system.$$.log"
    failed+=("$name")
  fi
done
rm -f "${TMPDIR:-/tmp}/older_system.$$.log"
if [ ${#failed[@]} -gt 0 ]; then
  echo "scenario older_system_$version: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "scenario older_system_$version: passed"
