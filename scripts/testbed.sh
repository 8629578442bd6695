# The Wine test bed, sourced by wine-test.sh, run.sh and the scenario scripts.
#
# testbed_start gives the calling script a private Windows XP prefix of the
# build's bitness (a copy of a template built once per build tree and
# bitness), its own Xvfb
# display, its own HOME/XDG folders and the program folder at C:\Trevalis;
# an EXIT trap ends the prefix's wineserver and the display and removes the
# run area. Every wine call of the script then sees only that prefix.
#
# Environment read:
#   TRV_NATIVE_BUILD  native build folder (templates under $TRV_NATIVE_BUILD/wine)
#   TRV_ARCH          bitness of the cross build: 32 (default) or 64
#   TRV_WIN_BUILD     cross build folder (program folder $TRV_WIN_BUILD/dist/Trevalis)
#   TRV_DIST          program folder, overrides the one above
#   TRV_TIMEOUT       seconds one wine program may run (default 90)
#   TRV_EMU32=1       32-bit Wine under emulation even where it runs natively
#                     (scripts/wine-arch.sh)
#   TRV_TESTBED_KEEP=1  keep the run area (prefix, logs, screenshots) for a look
#   TRV_WINEDEBUG     WINEDEBUG of the run (default -all), to look into a failure
#   TRV_WINE_VERSION  the Windows version Wine reports in the run's prefix
#                     (HKCU\Software\Wine, value Version: win95, win98, winme,
#                     nt40, win2k, winxp, vista, ...); default the template's
#                     winxp
# Set by a script before testbed_start:
#   TESTBED_MONITORS    "WxH+X+Y ..." gives the display one monitor each (the
#                     first is Windows' primary one, at 0,0; the others keep
#                     their place beside it, so one left of it has negative x)

TESTBED_SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TESTBED_REPO="$(dirname "$TESTBED_SCRIPTS")"
source "$TESTBED_SCRIPTS/wine-arch.sh"
TESTBED_ARCH="${TRV_ARCH:-32}"
wine_arch_probe_32
# Every Windows program of the test bed starts through this loader.
# mixed: a win64 prefix with 32-bit support, for the 64-bit build (see wine-arch.sh).
TESTBED_WINE="$(wine_arch_loader "$TESTBED_ARCH")" ||
  TESTBED_WINE="$(wine_arch_loader "${TESTBED_ARCH/mixed/64}")" || { echo "testbed: TRV_ARCH must be 32, 64 or mixed" >&2; exit 1; }
# Windows programs start with the address space laid out without
# randomisation: now and then a randomised mapping took the place Wine maps
# its shared user data at, and the program ended at once with exit code 1
# and nothing printed ("failed to map the shared user data", seen under
# WINEDEBUG=err+all).
TESTBED_START=()
setarch "$(uname -m)" -R true 2>/dev/null && TESTBED_START=(setarch "$(uname -m)" -R)
# Every wait of the test bed is multiplied by this factor: 1, or more where
# 32-bit Wine runs under emulation. The Windows programs of a run read it as
# TRV_WAIT_SCALE (ScenarioLib's waits); scripts scale their own waits with
# testbed_scaled, and the waits below scale by themselves.
TESTBED_WAIT_SCALE="$(wine_arch_wait_scale "$TESTBED_ARCH")"
export TRV_WAIT_SCALE="$TESTBED_WAIT_SCALE"
TESTBED_NATIVE="${TRV_NATIVE_BUILD:-$TESTBED_REPO/build/native}"
TESTBED_DIR="$TESTBED_NATIVE/wine"
TESTBED_TIMEOUT="${TRV_TIMEOUT:-90}"
TESTBED_CONVERT=/usr/bin/convert
[ -x "$TESTBED_CONVERT" ] || TESTBED_CONVERT=convert
TESTBED_RUN=""
TESTBED_XVFB_PID=""
TESTBED_XEPHYR_PID=""
TESTBED_DESKTOP_PID=""
TESTBED_BG_PIDS=()

testbed_die() {
  echo "testbed: $*" >&2
  # Called inside $(...) the exit would only end the subshell: end the script.
  [ "$BASHPID" = "$$" ] || kill -TERM $$
  exit 1
}

testbed_log() {
  echo "testbed: $*" >&2
}

# <seconds> as long as this test bed's waits take (TESTBED_WAIT_SCALE).
testbed_scaled() {
  echo $(($1 * TESTBED_WAIT_SCALE))
}

testbed_require() {
  local tool
  for tool in "$TESTBED_WINE" wineserver Xvfb flock timeout "$@"; do
    command -v "$tool" >/dev/null || testbed_die "$tool is missing (scripts/setup.sh installs it)"
  done
  if [ "$TESTBED_ARCH" != 64 ]; then
    local why
    why="$(wine_arch_can_run_32)" || testbed_die "the 32-bit programs of a $TESTBED_ARCH test bed cannot run here: $why"
  fi
}

# Points the Wine environment at one prefix and one private home.
testbed_env() {
  local prefix="$1" home="$2"
  export WINEPREFIX="$prefix" WINEARCH="$(wine_arch_prefix_kind "$TESTBED_ARCH")" WINEDEBUG="${TRV_WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/.runtime"
  export LANG=C.UTF-8
  unset LC_ALL WAYLAND_DISPLAY
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

testbed_template_stamp() {
  local inf=/usr/share/wine/wine.inf
  echo "win$TESTBED_ARCH $WINE_ARCH_KIND32 $("$TESTBED_WINE" --version) $(stat -c %Y "$inf" 2>/dev/null)" \
    "$(cat "$TESTBED_SCRIPTS/wine-template.sh" "$TESTBED_SCRIPTS/wine-arch.sh" | md5sum)"
}

# Files the prefix copy shares with the template by hard link: program code and
# data that Wine only reads. Everything else (registry, ini files) is copied.
TESTBED_SHARED_FILES=(-iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys'
  -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ds'
  -o -iname '*.ax' -o -iname '*.tlb' -o -iname '*.nls' -o -iname '*.ttf' -o -iname '*.fon')

testbed_copy_prefix() {
  local src="$1" dst="$2"
  if ! cp -al "$src" "$dst" 2>/dev/null; then
    rm -rf "$dst"
    cp -a "$src" "$dst" || return 1
    return 0
  fi
  (cd "$src" && find . -type f ! \( "${TESTBED_SHARED_FILES[@]}" \) -print0 |
    xargs -0 -r cp -a --parents --remove-destination -t "$dst")
}

# Copies the template to <dst>, building it first when missing or stale. The
# lock is shared while copying and exclusive while building, so parallel runs
# build it once and never copy a half-built one.
testbed_template_copy() {
  local dst="$1" tpl="$TESTBED_DIR/template$TESTBED_ARCH" stamp lock_fd
  stamp="$(testbed_template_stamp)"
  mkdir -p "$TESTBED_DIR"
  exec {lock_fd}>"$tpl.lock"
  flock -s -w 600 "$lock_fd" || testbed_die "timed out waiting for the template lock"
  if [ "$(cat "$tpl/.trv-stamp" 2>/dev/null)" != "$stamp" ]; then
    flock -u "$lock_fd"
    flock -x -w 600 "$lock_fd" || testbed_die "timed out waiting for the template lock"
    if [ "$(cat "$tpl/.trv-stamp" 2>/dev/null)" != "$stamp" ]; then
      testbed_log "building the Wine prefix template in $tpl"
      local t0=$SECONDS
      rm -rf "$tpl"
      "$TESTBED_SCRIPTS/wine-template.sh" "$tpl.new" "$TESTBED_ARCH" || testbed_die "building the prefix template failed"
      echo "$stamp" >"$tpl.new/.trv-stamp"
      mv "$tpl.new" "$tpl"
      testbed_log "template ready in $((SECONDS - t0)) s"
    fi
    flock -u "$lock_fd"
    flock -s -w 600 "$lock_fd" || testbed_die "timed out waiting for the template lock"
  fi
  testbed_copy_prefix "$tpl" "$dst" || testbed_die "copying the prefix template failed"
  exec {lock_fd}>&-
}

# Ends what a run area left behind when its script was killed without its trap.
testbed_sweep() {
  local run pid
  for run in "$TESTBED_DIR"/runs/*/; do
    [ -f "$run/owner" ] || continue
    read -r pid _ <"$run/owner" || continue
    kill -0 "$pid" 2>/dev/null && continue
    testbed_stop_run "${run%/}"
  done
}

testbed_stop_run() {
  local run="$1" owner xvfb
  if [ -d "$run/prefix" ]; then
    WINEPREFIX="$run/prefix" timeout 10 wineserver -k >/dev/null 2>&1
    WINEPREFIX="$run/prefix" timeout 10 wineserver -w >/dev/null 2>&1
  fi
  if [ -f "$run/owner" ]; then
    read -r owner xvfb xephyr <"$run/owner"
    if [ -n "$xephyr" ] && [ "$(cat "/proc/$xephyr/comm" 2>/dev/null)" = Xephyr ]; then
      kill "$xephyr" 2>/dev/null
    fi
    if [ -n "$xvfb" ] && [ "$(cat "/proc/$xvfb/comm" 2>/dev/null)" = Xvfb ]; then
      kill "$xvfb" 2>/dev/null
    fi
  fi
  rm -rf "$run"
}

# Waits for an X server started with -displayfd to name its display in
# <file>; prints the number.
testbed_display_number() {
  local fdfile="$1" pid="$2" n="" i
  for ((i = 0; i < 200; i++)); do
    read -r n <"$fdfile" 2>/dev/null
    if [[ "$n" =~ ^[0-9]+$ ]]; then
      echo "$n"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}

# Starts Xvfb on a free display number and exports DISPLAY; with
# TESTBED_MONITORS, Xephyr with one screen per monitor joined by Xinerama on
# top of it (Xvfb's own Xinerama puts every screen at 0,0).
testbed_display() {
  local fdfile="$TESTBED_RUN/display" n size=1024x768
  [ -n "${TESTBED_MONITORS:-}" ] && size="$(testbed_monitors_extent)"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$fdfile" >"$TESTBED_RUN/xvfb.log" 2>&1 &
  TESTBED_XVFB_PID=$!
  echo "$$ $TESTBED_XVFB_PID" >"$TESTBED_RUN/owner"
  n="$(testbed_display_number "$fdfile" "$TESTBED_XVFB_PID")" || {
    cat "$TESTBED_RUN/xvfb.log" >&2
    testbed_die "Xvfb did not come up"
  }
  export DISPLAY=":$n"
  [ -n "${TESTBED_MONITORS:-}" ] || return 0

  command -v Xephyr >/dev/null || testbed_die "Xephyr is missing (scripts/setup.sh installs it)"
  local args=() m
  for m in $TESTBED_MONITORS; do
    [[ "$m" =~ ^([0-9]+x[0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || testbed_die "bad monitor $m in TESTBED_MONITORS"
    args+=(-origin "${BASH_REMATCH[2]},${BASH_REMATCH[3]}" -screen "${BASH_REMATCH[1]}x24")
  done
  fdfile="$TESTBED_RUN/display-monitors"
  : >"$fdfile"
  Xephyr -displayfd 3 +xinerama "${args[@]}" -nolisten tcp -noreset \
    3>"$fdfile" >"$TESTBED_RUN/xephyr.log" 2>&1 &
  TESTBED_XEPHYR_PID=$!
  echo "$$ $TESTBED_XVFB_PID $TESTBED_XEPHYR_PID" >"$TESTBED_RUN/owner"
  n="$(testbed_display_number "$fdfile" "$TESTBED_XEPHYR_PID")" || {
    cat "$TESTBED_RUN/xephyr.log" >&2
    testbed_die "Xephyr did not come up"
  }
  export DISPLAY=":$n"
}

# Width x height that holds every monitor of TESTBED_MONITORS.
testbed_monitors_extent() {
  local m w=0 h=0
  for m in $TESTBED_MONITORS; do
    [[ "$m" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || testbed_die "bad monitor $m in TESTBED_MONITORS"
    ((BASH_REMATCH[1] + BASH_REMATCH[3] > w)) && w=$((BASH_REMATCH[1] + BASH_REMATCH[3]))
    ((BASH_REMATCH[2] + BASH_REMATCH[4] > h)) && h=$((BASH_REMATCH[2] + BASH_REMATCH[4]))
  done
  echo "${w}x$h"
}

# Ends every Wine process of the prefix: the next program starts as on a new
# logon (a new shared block, registry values read afresh).
testbed_new_logon() {
  timeout 10 wineserver -k >/dev/null 2>&1
  timeout 30 wineserver -w >/dev/null 2>&1
  [ -z "$TESTBED_DESKTOP_PID" ] || testbed_desktop
}

# Changes the prefix's registry (reg add arguments) before the programs under
# test start; Wine's own processes, which read some values once, end with it.
testbed_reg_add() {
  testbed_wine reg add "$@" /f >/dev/null 2>&1 || testbed_die "reg add $* failed"
  testbed_new_logon
  return 0
}

testbed_cleanup() {
  local rc=$? pid running
  # Only programs that still run as jobs of this script: the number of one
  # that ended may by now belong to any process of the machine.
  running=" $(jobs -pr | tr '\n' ' ') "
  for pid in "${TESTBED_BG_PIDS[@]}"; do
    [[ "$running" == *" $pid "* ]] && kill "$pid" 2>/dev/null
  done
  [ -n "$TESTBED_RUN" ] || return $rc
  if [ -d "$TESTBED_RUN/prefix" ]; then
    timeout 10 wineserver -k >/dev/null 2>&1
    timeout 10 wineserver -w >/dev/null 2>&1
  fi
  local server
  for server in "$TESTBED_XEPHYR_PID" "$TESTBED_XVFB_PID"; do
    [ -n "$server" ] || continue
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  done
  if [ "${TRV_TESTBED_KEEP:-}" = 1 ]; then
    testbed_log "run area kept: $TESTBED_RUN"
  else
    rm -rf "$TESTBED_RUN"
  fi
  return $rc
}

# Installs the program folder at C:\Trevalis.
testbed_install_dist() {
  local dist="$1"
  [ -f "$dist/Trevix.exe" ] || testbed_die "no program folder at $dist (the cross build makes it)"
  rm -rf "$WINEPREFIX/drive_c/Trevalis"
  cp -a "$dist" "$WINEPREFIX/drive_c/Trevalis"
}

testbed_win_build() {
  echo "${TRV_WIN_BUILD:-$TESTBED_REPO/build/win${TESTBED_ARCH/mixed/64}}"
}

testbed_dist_dir() {
  if [ -n "${TRV_DIST:-}" ]; then
    echo "$TRV_DIST"
  else
    echo "$(testbed_win_build)/dist/Trevalis"
  fi
}

# Brings up the prefix's Wine desktop and keeps it up (tests/testbed/
# desktop_keeper.cpp says why). A program that starts while Wine's desktop
# process is still slow to come up gets no display driver, and so does every
# program after it until that process is ready: start the keeper again until
# it can create a window, within a bound.
testbed_desktop() {
  local keeper out t0=$SECONDS i bound
  bound="$(testbed_scaled 120)"
  keeper="$(testbed_win_build)/tests/testbed/desktop_keeper.exe"
  [ -f "$keeper" ] || testbed_die "no $keeper (the cross build makes it)"
  out="$TESTBED_RUN/desktop-keeper.log"
  while ((SECONDS - t0 < bound)); do
    : >"$out"
    "${TESTBED_START[@]}" "$TESTBED_WINE" "$keeper" >"$out" 2>&1 &
    TESTBED_DESKTOP_PID=$!
    TESTBED_BG_PIDS+=("$TESTBED_DESKTOP_PID")
    for ((i = 0; i < bound * 10; i++)); do
      grep -q '^ready' "$out" 2>/dev/null && return 0
      kill -0 "$TESTBED_DESKTOP_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$TESTBED_DESKTOP_PID" 2>/dev/null
    wait "$TESTBED_DESKTOP_PID" 2>/dev/null
    sleep 0.5
  done
  cat "$out" >&2
  testbed_die "Wine's desktop did not come up within $bound s"
}

# The whole test bed for the calling script: prefix, display, program folder.
testbed_start() {
  testbed_require
  local t0=$SECONDS
  mkdir -p "$TESTBED_DIR/runs"
  testbed_sweep
  TESTBED_RUN="$(mktemp -d "$TESTBED_DIR/runs/run.XXXXXX")"
  echo "$$" >"$TESTBED_RUN/owner"
  trap testbed_cleanup EXIT
  trap 'exit 130' INT TERM HUP
  testbed_template_copy "$TESTBED_RUN/prefix"
  testbed_env "$TESTBED_RUN/prefix" "$TESTBED_RUN/home"
  testbed_display
  # Wine's XRandR view of Xephyr shows one screen; its Xinerama view shows the monitors.
  if [ -n "${TESTBED_MONITORS:-}" ]; then
    testbed_reg_add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N
  fi
  if [ -n "${TRV_WINE_VERSION:-}" ]; then
    testbed_reg_add 'HKCU\Software\Wine' /v Version /d "$TRV_WINE_VERSION"
  fi
  testbed_install_dist "$(testbed_dist_dir)"
  TESTBED_C="$WINEPREFIX/drive_c"
  testbed_desktop
  testbed_log "prefix $WINEPREFIX on display $DISPLAY ready in $((SECONDS - t0)) s"
}

# Drive <letter>: as a network share: a folder of the run area that this
# prefix's Wine reports as DRIVE_REMOTE, for what must not count on a Recycle
# Bin. Call it before the first Windows program of the run: the server is
# restarted so that the mount manager reads the drive's type.
testbed_network_drive() {
  local letter="${1,,}" share
  share="$TESTBED_RUN/share-$letter"
  mkdir -p "$share"
  ln -sfn "$share" "$WINEPREFIX/dosdevices/$letter:"
  timeout "$(testbed_scaled 60)" "$TESTBED_WINE" reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d network /f \
    >/dev/null 2>&1 || testbed_die "could not register drive $letter: as a network share"
  testbed_new_logon
}

# Windows path of a Unix path as this prefix sees it.
testbed_winpath() {
  local p
  p="$(realpath -m "$1")"
  case "$p" in
    "$(realpath "$TESTBED_C")"/*) p="C:${p#"$(realpath "$TESTBED_C")"}" ;;
    *) p="Z:$p" ;;
  esac
  echo "${p//\//\\}"
}

# Seconds one Windows program may run: TESTBED_TIMEOUT (TRV_TIMEOUT, or what
# the script set), scaled.
testbed_program_timeout() {
  testbed_scaled "$TESTBED_TIMEOUT"
}

# Runs a Windows program to its end (bounded by testbed_program_timeout);
# returns its exit code.
testbed_wine() {
  local rc limit
  limit="$(testbed_program_timeout)"
  timeout -k 5 "$limit" "${TESTBED_START[@]}" "$TESTBED_WINE" "$@"
  rc=$?
  case $rc in
    0 | 1) ;;
    124) testbed_log "timed out after $limit s: $*" ;;
    # A crash or a start that failed: with WINEDEBUG=-all nothing else says so.
    *) testbed_log "exit code $rc: $*" ;;
  esac
  return $rc
}

# Starts a Windows program in the background; its Unix pid is in TESTBED_BG_PID.
testbed_wine_bg() {
  timeout -k 5 "$(testbed_program_timeout)" "${TESTBED_START[@]}" "$TESTBED_WINE" "$@" &
  TESTBED_BG_PID=$!
  TESTBED_BG_PIDS+=("$TESTBED_BG_PID")
}

# Waits up to <seconds> (scaled) for a background program; returns its exit
# code (124 when it had to be stopped).
testbed_wait() {
  local pid="$1" seconds i
  seconds="$(testbed_scaled "$2")"
  for ((i = 0; i < seconds * 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 124
  fi
  wait "$pid"
}

testbed_screenshot() {
  import -display "$DISPLAY" -window root "$1"
}

# Prints the colour of one pixel of a screenshot as #RRGGBB.
testbed_pixel() {
  local shot="$1" x="$2" y="$3"
  "$TESTBED_CONVERT" "$shot" -crop "1x1+$x+$y" +repage -depth 8 txt:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -1
}

# Number of distinct colours in a region of a screenshot.
testbed_region_colors() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5"
  "$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -format '%k' info:
}

# A checksum of a region of a screenshot, to see whether it changed.
testbed_region_signature() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5"
  "$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -format '%#' info:
}

# Succeeds when a region of a screenshot holds the colour #RRGGBB.
testbed_region_has() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5" colour="$6"
  "$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -depth 8 txt:- |
    grep -qi " $colour "
}
