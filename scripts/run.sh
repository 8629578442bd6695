#!/usr/bin/env bash
# `make run`: starts the control program under Wine for a person to use, in a
# prefix that persists between runs (build/run-prefix<bits>, a copy of the
# test bed's template) with the program folder installed fresh at C:\Trevalis.
# TRV_ARCH=64 runs a 64-bit program folder in 64-bit Wine.
# On $DISPLAY when there is one; otherwise on an Xvfb display of its own whose
# picture is written to build/run-screen.png every 2 s while the program runs.
# Ends when the program ends or on Ctrl-C, and then stops the prefix's wineserver.
#   scripts/run.sh <program folder> [arguments for Trevix.exe]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/testbed.sh"

[ $# -ge 1 ] || testbed_die "usage: run.sh <program folder> [arguments]"
dist="$(realpath -m "$1")"
shift
[ -f "$dist/Trevix.exe" ] || testbed_die "no Trevix.exe in $dist (make dist builds it)"
testbed_require import

build="$TESTBED_REPO/build"
prefix="$build/run-prefix$TESTBED_ARCH"
screen="$build/run-screen.png"
mkdir -p "$build"

if [ ! -f "$prefix/.trv-stamp" ]; then
  rm -rf "$prefix" "$prefix.new"
  testbed_template_copy "$prefix.new"
  mv "$prefix.new" "$prefix"
  testbed_log "new prefix $prefix"
fi
testbed_env "$prefix" "$build/run-home"
# Over the previous copy: files the program wrote into its folder stay.
mkdir -p "$WINEPREFIX/drive_c/Trevalis"
cp -a "$dist/." "$WINEPREFIX/drive_c/Trevalis/"

shooter=""
own_display=""
run_cleanup() {
  [ -n "$shooter" ] && kill "$shooter" 2>/dev/null
  timeout 10 wineserver -k >/dev/null 2>&1
  if [ -n "$own_display" ]; then
    testbed_screenshot "png:$screen.tmp" 2>/dev/null && mv -f "$screen.tmp" "$screen"
    kill "$TESTBED_XVFB_PID" 2>/dev/null
    rm -rf "$TESTBED_RUN"
  fi
}
trap run_cleanup EXIT
trap 'exit 130' INT TERM HUP

if [ -z "${DISPLAY:-}" ]; then
  own_display=1
  TESTBED_RUN="$(mktemp -d "$build/run-display.XXXXXX")"
  testbed_display
  (
    while true; do
      testbed_screenshot "png:$screen.tmp" 2>/dev/null && mv -f "$screen.tmp" "$screen"
      sleep 2
    done
  ) &
  shooter=$!
  echo "Trevix runs on its own display $DISPLAY (no DISPLAY was set)."
  echo "Its screen: $screen, refreshed every 2 s while it runs."
  echo "To drive it: DISPLAY=$DISPLAY xdotool ...; Ctrl-C stops it."
else
  echo "Trevix runs on display $DISPLAY; Ctrl-C stops it."
fi

cd "$WINEPREFIX/drive_c/Trevalis"
"$TESTBED_WINE" 'C:\Trevalis\Trevix.exe' "$@"
rc=$?
echo "Trevix.exe ended with exit code $rc."
exit $rc
