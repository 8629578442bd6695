#!/usr/bin/env bash
# `make test`: every CTest entry of the native build folder, the 32-bit build's
# Wine tests and scenarios (label wine32) through whichever 32-bit Wine runs
# here (scripts/wine-arch.sh): natively, or under emulation where the kernel
# refuses i386 code. The last line names that Wine.
#
# Under emulation the wine32 entries run after the others, with fewer at a
# time (each emulated Wine keeps several processes busy). On a machine with
# fewer than 4 cores the emulated scenarios do not fit in CI's time: there the
# 32-bit Wine tests run with a named set of scenarios (TEST_EMU_SMALL_SET) and
# the last line says which were left out (the mixed scenarios among them).
# With no 32-bit Wine at all, the wine32 entries (the mixed scenarios of the
# 64-bit package with 32-bit programs among them) are left out and the last
# line says why.
#   scripts/test.sh <native build folder> <jobs>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
native="$1" jobs="$2"
cd "$native" || exit 1
source "$here/wine-arch.sh"

# The scenarios of the small set: start-up, buttons, both menus, navigation,
# resize, -quit and load; and the walks under the older versions (the only
# runs of those systems).
TEST_EMU_SMALL_SET=(startup_first_start buttons_notepad menu_favorites menu_recent nav_fileboxes
  resize_notepad fault_quit_during_menu load_dialogs older_system_win98 older_system_nt40
  older_system_win2k older_system_vista)

wine_arch_probe_32
case "$WINE_ARCH_KIND32" in
  native)
    ctest --output-on-failure -j"$jobs"
    rc=$?
    echo "32-bit Wine: $(wine_arch_describe_32)"
    exit $rc
    ;;
  none)
    ctest --output-on-failure -j"$jobs" -LE wine32
    rc=$?
    echo "not run here: the 32-bit build's Wine tests and scenarios and the mixed scenarios of the 64-bit package with 32-bit programs (label wine32): $WINE_ARCH_WHY_NONE"
    exit $rc
    ;;
esac

ctest --output-on-failure -j"$jobs" -LE wine32
rc=$?
emu_jobs=$((jobs / 2))
[ $emu_jobs -ge 1 ] || emu_jobs=1
cores="$(nproc)"
if [ "$cores" -ge 4 ]; then
  ctest --output-on-failure -j"$emu_jobs" -L wine32 || rc=1
  echo "32-bit Wine: $(wine_arch_describe_32); every wine32 entry ran"
  exit $rc
fi

small="$(printf 'scenario\\.%s$|' "${TEST_EMU_SMALL_SET[@]}")"
ctest --output-on-failure -j"$emu_jobs" -L wine32 -R "^(wine\\.|testbed\\.|${small%|})" || rc=1
left="$(ctest -N -L wine32 | sed -n 's/^ *Test *#[0-9]*: //p' | grep '^scenario\.' |
  grep -vxE "${small%|}" | tr '\n' ' ')$(ctest -N -L mixed | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')"
echo "32-bit Wine: $(wine_arch_describe_32); ran the 32-bit Wine tests and scenarios ${TEST_EMU_SMALL_SET[*]};" \
  "left out (only $cores cores, too few for every emulated scenario in CI's time): $left"
exit $rc
