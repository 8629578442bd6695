#!/usr/bin/env bash
# scripts/wine-arch.sh gives each of its three answers (native, emulated,
# none) where it should, and its switches: TRV_NO_WIN32=1 always says none,
# TRV_EMU32=1 says emulated where the emulated Wine answers and none, with
# the reason, where it does not. Stand-in emulator folders play the emulator;
# without a switch the answer is this machine's.
set -uo pipefail
arch="$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-arch.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A stand-in for the emulator's wine32: answers --version, or fails.
stand_in() {
  mkdir -p "$work/$1/bin"
  printf '#!/bin/sh\n%s\n' "$2" >"$work/$1/bin/wine32"
  chmod +x "$work/$1/bin/wine32"
}
stand_in good 'echo wine-stand-in'
stand_in broken 'echo "Exec format error" >&2; exit 126'

# Expects `wine-arch.sh <command>` under <environment> to print <want> and
# exit with <rc>.
expect() {
  local label="$1" env="$2" command="$3" want="$4" want_rc="$5" got rc
  got="$(env $env bash "$arch" $command 2>&1)"
  rc=$?
  if [[ "$got" != $want ]] || [ "$rc" != "$want_rc" ]; then
    echo "FAIL $label: wine-arch.sh $command with $env printed \"$got\" (exit $rc), expected \"$want\" (exit $want_rc)"
    failures=$((failures + 1))
  fi
}

if /usr/lib/wine/wine --version >/dev/null 2>&1; then machine=native
elif bash "$arch" kind32 | grep -qx emulated; then machine=emulated
else machine=none
fi
echo "this machine: $machine"

good="TRV_EMU32_PREFIX=$work/good" broken="TRV_EMU32_PREFIX=$work/broken"
# label|environment|command|expected output (pattern)|exit code
while IFS='|' read -r label env command want rc; do
  [ -n "$label" ] && expect "$label" "$env" "$command" "$want" "$rc"
done <<EOF
no 32-bit Wine forced|TRV_NO_WIN32=1 $good|kind32|none|0
its reason|TRV_NO_WIN32=1 $good|can-run-32|TRV_NO_WIN32=1 simulates*|1
its bitnesses|TRV_NO_WIN32=1 $good|archs|64|0
no emulator needed then|TRV_NO_WIN32=1 TRV_EMU32=1|needs-emu||1
emulation forced|TRV_EMU32=1 $good|kind32|emulated|0
it runs 32-bit|TRV_EMU32=1 $good|can-run-32||0
its bitnesses|TRV_EMU32=1 $good|archs|32 64|0
its waits scale|TRV_EMU32=1 $good|wait-scale 32|[2-9]|0
only the 32-bit ones|TRV_EMU32=1 $good|wait-scale 64|1|0
its name|TRV_EMU32=1 $good|describe32|emulated (wine-stand-in under qemu-i386*|0
setup must build it|TRV_EMU32=1 $good|needs-emu||0
emulation forced, emulator broken|TRV_EMU32=1 $broken|kind32|none|0
its reason|TRV_EMU32=1 $broken|can-run-32|TRV_EMU32=1 asks for emulated 32-bit Wine, but $work/broken/bin/wine32 does not run*|1
EOF

# Without a switch: this machine's own answer, and the emulator only where
# the kernel refuses i386 code.
case "$machine" in
  native)
    expect "this machine" "$broken" kind32 native 0
    expect "waits here" "$broken" "wait-scale 32" 1 0
    expect "no emulator needed" "$broken" needs-emu "" 1
    ;;
  *)
    expect "this machine, emulator answering" "$good" kind32 emulated 0
    expect "this machine, emulator broken" "$broken" kind32 none 0
    expect "its reason" "$broken" can-run-32 "this machine cannot run 32-bit x86 code*" 1
    expect "emulator needed" "$broken" needs-emu "" 0
    ;;
esac

[ $failures -eq 0 ] || exit 1
echo "wine-arch.sh: every answer as expected"
