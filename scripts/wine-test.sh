#!/usr/bin/env bash
# Runs one Wine-side test program in a fresh Windows XP prefix on its own
# display, with the program folder at C:\Trevalis and C:\Trevalis as the
# current folder. Exit code: the program's. Missing Wine or Xvfb is a failure.
# TRV_NETWORK_DRIVE=<letter> gives the program that drive as a network share
# (testbed_network_drive).
#   scripts/wine-test.sh <program.exe> [args...]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/testbed.sh"

[ $# -ge 1 ] || testbed_die "usage: wine-test.sh <program.exe> [args...]"
exe="$(realpath -m "$1")"
shift
[ -f "$exe" ] || testbed_die "no test program $exe (the cross build makes it)"

testbed_start
[ -z "${TRV_NETWORK_DRIVE:-}" ] || testbed_network_drive "$TRV_NETWORK_DRIVE"
cd "$TESTBED_C/Trevalis"
testbed_wine "$exe" "$@"
