#!/usr/bin/env bash
# Which Wine runs a build of which bitness, sourced by testbed.sh, setup.sh and
# wine-template.sh; the Makefile, CMake and test.sh run it to learn what this
# machine can run.
#
# 32-bit Wine comes in one of three kinds here:
#   native    the kernel executes i386 code and Debian's 32-bit Wine runs as is;
#   emulated  the kernel refuses i386 code ("Exec format error"), and 32-bit Wine
#             runs under the patched qemu-i386 of tools/emu32 (scripts/setup.sh
#             builds it once per machine into $WINE_ARCH_EMU_PREFIX);
#   none      neither: the Wine levels run with the 64-bit build only.
# TRV_NO_WIN32=1 makes these scripts answer "none" (a machine without any
# 32-bit Wine); TRV_EMU32=1 makes them answer "emulated" on a machine that
# could run it natively, so the fallback can be tried anywhere.
#
#   scripts/wine-arch.sh kind32       native, emulated or none
#   scripts/wine-arch.sh can-run-32   exit 0 when some 32-bit Wine runs here; else
#                                     prints why not and exits 1
#   scripts/wine-arch.sh archs        the bitnesses whose Wine runs here ("32 64" or "64")
#   scripts/wine-arch.sh describe32   one line naming the 32-bit Wine that runs here
#   scripts/wine-arch.sh wait-scale   how many times longer a wait of the 32-bit
#                                     test bed may take here (1 unless emulated)
#   scripts/wine-arch.sh needs-emu    exit 0 when setup.sh must provide the emulator
#
# A third kind of test bed, "mixed", is a win64 prefix whose 32-bit programs
# (C:\windows\syswow64) run too, as on 64-bit Windows: the 64-bit package with
# its 32-bit companion. It needs some 32-bit Wine: Debian's wine64 starts the
# native one; the emulated Wine brings a wine64 wrapper of its own.

WINE_ARCH_LOADER32=/usr/lib/wine/wine
WINE_ARCH_LOADER64=/usr/lib/wine/wine64
WINE_ARCH_EMU_PREFIX="${TRV_EMU32_PREFIX:-/opt/trevalis-emu32}"
WINE_ARCH_EMU_WINE="$WINE_ARCH_EMU_PREFIX/bin/wine32"
WINE_ARCH_EMU_WINE64="$WINE_ARCH_EMU_PREFIX/bin/wine64"
# Every wait of the test bed, in its scripts and in its Windows programs, is
# multiplied by this factor under emulation (it reaches the programs as
# TRV_WAIT_SCALE). Measured there: a program's first window 2-5 s instead of
# under 1 s, a new prefix 15-30 s instead of 6 s.
WINE_ARCH_EMU_WAIT_SCALE=4

# Succeeds when the kernel runs Debian's 32-bit Wine loader as it is.
wine_arch_native_32() {
  [ -x "$WINE_ARCH_LOADER32" ] && "$WINE_ARCH_LOADER32" --version >/dev/null 2>&1
}

# Succeeds when the emulated 32-bit Wine is built and answers.
wine_arch_emulated_32() {
  [ -x "$WINE_ARCH_EMU_WINE" ] && WINEPREFIX=/nonexistent "$WINE_ARCH_EMU_WINE" --version >/dev/null 2>&1
}

# Finds out which 32-bit Wine runs here, once per script and switches (asking
# the emulator costs a start of qemu): sets WINE_ARCH_KIND32 to native,
# emulated or none, and WINE_ARCH_WHY_NONE. Call it directly, not in $(...).
wine_arch_probe_32() {
  local switches="${TRV_NO_WIN32:-}/${TRV_EMU32:-}/$WINE_ARCH_EMU_PREFIX"
  [ "${WINE_ARCH_PROBED:-}" = "$switches" ] && return 0
  WINE_ARCH_PROBED="$switches" WINE_ARCH_KIND32=none WINE_ARCH_WHY_NONE=""
  if [ "${TRV_NO_WIN32:-}" = 1 ]; then
    WINE_ARCH_WHY_NONE="TRV_NO_WIN32=1 simulates a machine without any 32-bit Wine"
  elif [ "${TRV_EMU32:-}" != 1 ] && wine_arch_native_32; then
    WINE_ARCH_KIND32=native
  elif wine_arch_emulated_32; then
    WINE_ARCH_KIND32=emulated
  elif [ "${TRV_EMU32:-}" = 1 ]; then
    WINE_ARCH_WHY_NONE="TRV_EMU32=1 asks for emulated 32-bit Wine, but $WINE_ARCH_EMU_WINE does not run (scripts/setup.sh builds it)"
  else
    local out
    out="$("$WINE_ARCH_LOADER32" --version 2>&1)" || true
    [ -x "$WINE_ARCH_LOADER32" ] || out="$WINE_ARCH_LOADER32 is missing"
    WINE_ARCH_WHY_NONE="this machine cannot run 32-bit x86 code (32-bit Wine: ${out##*: }) and the emulated 32-bit Wine ($WINE_ARCH_EMU_WINE) does not run (scripts/setup.sh builds it)"
  fi
}

# Prints native, emulated or none.
wine_arch_kind_32() {
  wine_arch_probe_32
  echo "$WINE_ARCH_KIND32"
}

# Succeeds when setup.sh must build or check the emulator: the kernel refuses
# i386 code, or TRV_EMU32=1 asks for it.
wine_arch_needs_emu() {
  [ "${TRV_NO_WIN32:-}" = 1 ] && return 1
  [ "${TRV_EMU32:-}" = 1 ] && return 0
  ! wine_arch_native_32
}

# The command that starts a Windows program of <bits> (32 or 64). The `wine`
# wrapper always picks the 32-bit loader while it is installed, so 64-bit
# Wine is started by its own loader.
wine_arch_loader() {
  case "$1" in
    32)
      wine_arch_probe_32
      if [ "$WINE_ARCH_KIND32" = emulated ]; then echo "$WINE_ARCH_EMU_WINE"; else echo wine; fi
      ;;
    64) echo "$WINE_ARCH_LOADER64" ;;
    mixed)
      wine_arch_probe_32
      case "$WINE_ARCH_KIND32" in
        native) echo "$WINE_ARCH_LOADER64" ;;
        emulated) echo "$WINE_ARCH_EMU_WINE64" ;;
        *) return 1 ;;
      esac
      ;;
    *) return 1 ;;
  esac
}

# WINEARCH of a prefix for <bits>.
wine_arch_prefix_kind() {
  case "$1" in
    32) echo win32 ;;
    64 | mixed) echo win64 ;;
    *) return 1 ;;
  esac
}

# The factor for the waits of a test bed of <bits>.
wine_arch_wait_scale() {
  wine_arch_probe_32
  if [ "$1" != 64 ] && [ "$WINE_ARCH_KIND32" = emulated ]; then
    echo "$WINE_ARCH_EMU_WAIT_SCALE"
  else
    echo 1
  fi
}

# Succeeds when some 32-bit Wine runs here; otherwise says why on stdout.
wine_arch_can_run_32() {
  wine_arch_probe_32
  [ "$WINE_ARCH_KIND32" != none ] && return 0
  echo "$WINE_ARCH_WHY_NONE"
  return 1
}

# One line naming the 32-bit Wine of this machine.
wine_arch_describe_32() {
  wine_arch_probe_32
  case "$WINE_ARCH_KIND32" in
    native) echo "native ($("$WINE_ARCH_LOADER32" --version 2>/dev/null))" ;;
    emulated)
      echo "emulated ($(WINEPREFIX=/nonexistent "$WINE_ARCH_EMU_WINE" --version 2>/dev/null) under qemu-i386," \
        "$WINE_ARCH_EMU_PREFIX; waits x$WINE_ARCH_EMU_WAIT_SCALE)"
      ;;
    *) echo "none: $WINE_ARCH_WHY_NONE" ;;
  esac
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    kind32) wine_arch_kind_32 ;;
    can-run-32) wine_arch_can_run_32 ;;
    archs)
      if wine_arch_can_run_32 >/dev/null; then echo "32 64"; else echo 64; fi
      ;;
    describe32) wine_arch_describe_32 ;;
    wait-scale) wine_arch_wait_scale "${2:-32}" ;;
    needs-emu) wine_arch_needs_emu ;;
    *)
      echo "usage: wine-arch.sh kind32 | can-run-32 | archs | describe32 | wait-scale [bits] | needs-emu" >&2
      exit 2
      ;;
  esac
fi
