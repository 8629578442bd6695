#!/usr/bin/env bash
# Which Wine runs a build of which bitness, sourced by testbed.sh and
# wine-template.sh; the Makefile runs it to learn what this machine can run.
#
# Some machines cannot execute 32-bit x86 code at all (the kernel refuses
# i386 binaries): there 32-bit Wine does not start, and the Wine levels run
# with the 64-bit build in 64-bit Wine only. TRV_NO_WIN32=1 makes these
# scripts behave as on such a machine.
#
#   scripts/wine-arch.sh can-run-32   exit 0 when 32-bit Wine runs here; else
#                                     prints why not and exits 1
#   scripts/wine-arch.sh archs        the bitnesses whose Wine runs here ("32 64" or "64")

WINE_ARCH_LOADER64=/usr/lib/wine/wine64

# The command that starts a Windows program of <bits> (32 or 64). The `wine`
# wrapper always picks the 32-bit loader while it is installed, so 64-bit
# Wine is started by its own loader.
wine_arch_loader() {
  case "$1" in
    32) echo wine ;;
    64) echo "$WINE_ARCH_LOADER64" ;;
    *) return 1 ;;
  esac
}

# WINEARCH of a prefix for <bits>.
wine_arch_prefix_kind() {
  case "$1" in
    32) echo win32 ;;
    64) echo win64 ;;
    *) return 1 ;;
  esac
}

# Succeeds when 32-bit Wine runs here; otherwise says why on stdout.
wine_arch_can_run_32() {
  if [ "${TRV_NO_WIN32:-}" = 1 ]; then
    echo "TRV_NO_WIN32=1 simulates a machine that cannot run 32-bit x86 code"
    return 1
  fi
  local out
  if [ -x /usr/lib/wine/wine ] && out="$(/usr/lib/wine/wine --version 2>&1)"; then
    return 0
  fi
  out="${out:-/usr/lib/wine/wine is missing}"
  echo "this machine cannot run 32-bit x86 code (32-bit Wine: ${out##*: })"
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    can-run-32) wine_arch_can_run_32 ;;
    archs)
      if wine_arch_can_run_32 >/dev/null; then echo "32 64"; else echo 64; fi
      ;;
    *)
      echo "usage: wine-arch.sh can-run-32 | archs" >&2
      exit 2
      ;;
  esac
fi
