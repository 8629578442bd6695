#!/usr/bin/env bash
# Installs what the build and the tests need. Idempotent; quick when all is present.
set -euo pipefail

PKGS=(
  g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-win32 gcc-mingw-w64-x86-64-win32
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb xserver-xephyr xauth xdotool imagemagick fonts-wine icoutils
  cmake ninja-build googletest libgtest-dev g++ make fp-utils nsis zip
  clang libclang-rt-14-dev
  # The X extension libraries Wine only recommends, for both sides: without
  # Xinerama and XRandR a Wine program sees one monitor whatever the display has.
  libxinerama1 libxrandr2 libxcursor1 libxi6 libxcomposite1 libxrender1 libxfixes3 libxxf86vm1
  libxinerama1:i386 libxrandr2:i386 libxcursor1:i386 libxi6:i386 libxcomposite1:i386
  libxrender1:i386 libxfixes3:i386 libxxf86vm1:i386
)

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Where the kernel refuses i386 code (or TRV_EMU32=1 asks for it), 32-bit Wine
# runs under the patched qemu-i386 of tools/emu32, built once per machine.
source "$here/wine-arch.sh"
wine_arch_needs_emu || exit 0
emu="$WINE_ARCH_EMU_PREFIX" tool="$(dirname "$here")/tools/emu32"
stamp="$( (cat "$tool"/*; dpkg-query -W -f='${Version}' wine32:i386 wine64) | md5sum | cut -d' ' -f1)"
if [ "$(cat "$emu/.trv-stamp" 2>/dev/null)" = "$stamp" ] && "$emu/bin/qemu-wine32-binfmt" check &&
  [ "$(cat /proc/sys/vm/mmap_min_addr)" -ge 65536 ]; then
  exit 0
fi
log="$(dirname "$emu")/$(basename "$emu")-setup.log"
why="this machine cannot run 32-bit x86 code"
[ "${TRV_EMU32:-}" = 1 ] && why="TRV_EMU32=1 asks for it"
echo "setup: $why: building 32-bit Wine under emulation (qemu-i386) in $emu, once per machine, 3 to 8 minutes (log: $log)"
t0=$SECONDS
if ! $SUDO env JOBS="$(nproc)" "$tool/setup.sh" "$emu" >"$log" 2>&1; then
  step="$(grep '^==> ' "$log" | tail -1 || true)"
  echo "setup: building the emulated 32-bit Wine failed at: ${step:-==> its first checks}" | sed 's/: ==> /: /' >&2
  grep -m1 'setup.sh: error' "$log" >&2 || tail -n 20 "$log" >&2
  exit 1
fi
# The emulator places guest memory at its own addresses, which needs the
# lowest mapping address at 64 KiB at least (the wrappers check it too).
if [ "$(cat /proc/sys/vm/mmap_min_addr)" -lt 65536 ]; then
  $SUDO sysctl -q -w vm.mmap_min_addr=65536 || { echo "setup: could not set vm.mmap_min_addr to 65536" >&2; exit 1; }
fi
echo "$stamp" | $SUDO tee "$emu/.trv-stamp" >/dev/null
echo "setup: emulated 32-bit Wine ready in $((SECONDS - t0)) s"
