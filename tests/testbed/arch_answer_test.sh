#!/usr/bin/env bash
# The test bed's Wine of this build's bitness starts a program of that
# bitness and hears its answer; for the 32-bit build, through the 32-bit Wine
# that scripts/wine-arch.sh names, and under emulation that Wine's processes
# really run in the patched qemu-i386.
set -uo pipefail
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/testbed.sh"

fail() { echo "arch_answer: FAILED: $*" >&2; exit 1; }

testbed_start
exe="$(testbed_win_build)/tests/testbed/arch_answer.exe"
[ -f "$exe" ] || testbed_die "no $exe (the cross build makes it)"

out="$TESTBED_RUN/answer.txt"
testbed_wine_bg "$exe" --hold 60 >"$out"
program=$TESTBED_BG_PID
for ((i = 0; i < $(testbed_scaled 300); i++)); do
  grep -q '^answer' "$out" && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
answer="$(tr -d '\r' <"$out")"
[ "$answer" = "answer $TESTBED_ARCH-bit 5.1 42" ] ||
  fail "expected \"answer $TESTBED_ARCH-bit 5.1 42\" from the $TESTBED_ARCH-bit program, got \"$answer\""

# The Unix process that runs arch_answer.exe: its executable is Wine's loader
# (or preloader), or under emulation the emulator that the loader's mark sends
# it to.
unix_exe=""
for pid in $(pgrep -f 'arch_answer\.exe'); do
  [ -r "/proc/$pid/environ" ] && tr '\0' '\n' <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
  unix_exe="$(readlink "/proc/$pid/exe")"
  case "$unix_exe" in */timeout | */bash | */sh | */dash | "") unix_exe="" ;; *) break ;; esac
done
[ -n "$unix_exe" ] || fail "no Unix process of this prefix runs arch_answer.exe"
kind=native
[ "$TESTBED_ARCH" = 32 ] && kind="$WINE_ARCH_KIND32"
case "$kind:$unix_exe" in
  emulated:*/qemu-i386-wine) ;;
  native:*/wine-preloader | native:*/wine64-preloader | native:*/wine | native:*/wine64) ;;
  *) fail "the $TESTBED_ARCH-bit program runs in $unix_exe, not as $kind Wine runs it" ;;
esac
kill "$program" 2>/dev/null
echo "arch_answer: $TESTBED_ARCH-bit program answered through $kind Wine ($unix_exe)"
