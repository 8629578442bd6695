# Wine bench, sourced by wine-test.sh, run.sh and the scenario scripts.
#
# bench_start gives the calling script a private Windows XP prefix of the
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
#   TRV_BENCH_KEEP=1  keep the run area (prefix, logs, screenshots) for a look
# Set by a script before bench_start:
#   BENCH_MONITORS    "WxH+X+Y ..." gives the display one monitor each (the
#                     first is Windows' primary one, at 0,0; the others keep
#                     their place beside it, so one left of it has negative x)

BENCH_SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BENCH_REPO="$(dirname "$BENCH_SCRIPTS")"
source "$BENCH_SCRIPTS/wine-arch.sh"
BENCH_ARCH="${TRV_ARCH:-32}"
# Every Windows program of the bench starts through this loader.
BENCH_WINE="$(wine_arch_loader "$BENCH_ARCH")" || { echo "bench: TRV_ARCH must be 32 or 64" >&2; exit 1; }
BENCH_NATIVE="${TRV_NATIVE_BUILD:-$BENCH_REPO/build/native}"
BENCH_DIR="$BENCH_NATIVE/wine"
BENCH_TIMEOUT="${TRV_TIMEOUT:-90}"
BENCH_CONVERT=/usr/bin/convert
[ -x "$BENCH_CONVERT" ] || BENCH_CONVERT=convert
BENCH_RUN=""
BENCH_XVFB_PID=""
BENCH_XEPHYR_PID=""
BENCH_BG_PIDS=()

bench_die() {
  echo "bench: $*" >&2
  # Called inside $(...) the exit would only end the subshell: end the script.
  [ "$BASHPID" = "$$" ] || kill -TERM $$
  exit 1
}

bench_log() {
  echo "bench: $*" >&2
}

bench_require() {
  local tool
  for tool in "$BENCH_WINE" wineserver Xvfb flock timeout "$@"; do
    command -v "$tool" >/dev/null || bench_die "$tool is missing (scripts/setup.sh installs it)"
  done
  if [ "$BENCH_ARCH" = 32 ]; then
    local why
    why="$(wine_arch_can_run_32)" || bench_die "the 32-bit build cannot run here: $why"
  fi
}

# Points the Wine environment at one prefix and one private home.
bench_env() {
  local prefix="$1" home="$2"
  export WINEPREFIX="$prefix" WINEARCH="$(wine_arch_prefix_kind "$BENCH_ARCH")" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/.runtime"
  export LANG=C.UTF-8
  unset LC_ALL WAYLAND_DISPLAY
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

bench_template_stamp() {
  local inf=/usr/share/wine/wine.inf
  echo "win$BENCH_ARCH $("$BENCH_WINE" --version) $(stat -c %Y "$inf" 2>/dev/null)" \
    "$(cat "$BENCH_SCRIPTS/wine-template.sh" "$BENCH_SCRIPTS/wine-arch.sh" | md5sum)"
}

# Files the prefix copy shares with the template by hard link: program code and
# data that Wine only reads. Everything else (registry, ini files) is copied.
BENCH_SHARED_FILES=(-iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys'
  -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ds'
  -o -iname '*.ax' -o -iname '*.tlb' -o -iname '*.nls' -o -iname '*.ttf' -o -iname '*.fon')

bench_copy_prefix() {
  local src="$1" dst="$2"
  if ! cp -al "$src" "$dst" 2>/dev/null; then
    rm -rf "$dst"
    cp -a "$src" "$dst" || return 1
    return 0
  fi
  (cd "$src" && find . -type f ! \( "${BENCH_SHARED_FILES[@]}" \) -print0 |
    xargs -0 -r cp -a --parents --remove-destination -t "$dst")
}

# Copies the template to <dst>, building it first when missing or stale. The
# lock is shared while copying and exclusive while building, so parallel runs
# build it once and never copy a half-built one.
bench_template_copy() {
  local dst="$1" tpl="$BENCH_DIR/template$BENCH_ARCH" stamp lock_fd
  stamp="$(bench_template_stamp)"
  mkdir -p "$BENCH_DIR"
  exec {lock_fd}>"$tpl.lock"
  flock -s -w 600 "$lock_fd" || bench_die "timed out waiting for the template lock"
  if [ "$(cat "$tpl/.trv-stamp" 2>/dev/null)" != "$stamp" ]; then
    flock -u "$lock_fd"
    flock -x -w 600 "$lock_fd" || bench_die "timed out waiting for the template lock"
    if [ "$(cat "$tpl/.trv-stamp" 2>/dev/null)" != "$stamp" ]; then
      bench_log "building the Wine prefix template in $tpl"
      local t0=$SECONDS
      rm -rf "$tpl"
      "$BENCH_SCRIPTS/wine-template.sh" "$tpl.new" "$BENCH_ARCH" || bench_die "building the prefix template failed"
      echo "$stamp" >"$tpl.new/.trv-stamp"
      mv "$tpl.new" "$tpl"
      bench_log "template ready in $((SECONDS - t0)) s"
    fi
    flock -u "$lock_fd"
    flock -s -w 600 "$lock_fd" || bench_die "timed out waiting for the template lock"
  fi
  bench_copy_prefix "$tpl" "$dst" || bench_die "copying the prefix template failed"
  exec {lock_fd}>&-
}

# Ends what a run area left behind when its script was killed without its trap.
bench_sweep() {
  local run pid
  for run in "$BENCH_DIR"/runs/*/; do
    [ -f "$run/owner" ] || continue
    read -r pid _ <"$run/owner" || continue
    kill -0 "$pid" 2>/dev/null && continue
    bench_stop_run "${run%/}"
  done
}

bench_stop_run() {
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
bench_display_number() {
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
# BENCH_MONITORS, Xephyr with one screen per monitor joined by Xinerama on
# top of it (Xvfb's own Xinerama puts every screen at 0,0).
bench_display() {
  local fdfile="$BENCH_RUN/display" n size=1024x768
  [ -n "${BENCH_MONITORS:-}" ] && size="$(bench_monitors_extent)"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$fdfile" >"$BENCH_RUN/xvfb.log" 2>&1 &
  BENCH_XVFB_PID=$!
  echo "$$ $BENCH_XVFB_PID" >"$BENCH_RUN/owner"
  n="$(bench_display_number "$fdfile" "$BENCH_XVFB_PID")" || {
    cat "$BENCH_RUN/xvfb.log" >&2
    bench_die "Xvfb did not come up"
  }
  export DISPLAY=":$n"
  [ -n "${BENCH_MONITORS:-}" ] || return 0

  command -v Xephyr >/dev/null || bench_die "Xephyr is missing (scripts/setup.sh installs it)"
  local args=() m
  for m in $BENCH_MONITORS; do
    [[ "$m" =~ ^([0-9]+x[0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || bench_die "bad monitor $m in BENCH_MONITORS"
    args+=(-origin "${BASH_REMATCH[2]},${BASH_REMATCH[3]}" -screen "${BASH_REMATCH[1]}x24")
  done
  fdfile="$BENCH_RUN/display-monitors"
  : >"$fdfile"
  Xephyr -displayfd 3 +xinerama "${args[@]}" -nolisten tcp -noreset \
    3>"$fdfile" >"$BENCH_RUN/xephyr.log" 2>&1 &
  BENCH_XEPHYR_PID=$!
  echo "$$ $BENCH_XVFB_PID $BENCH_XEPHYR_PID" >"$BENCH_RUN/owner"
  n="$(bench_display_number "$fdfile" "$BENCH_XEPHYR_PID")" || {
    cat "$BENCH_RUN/xephyr.log" >&2
    bench_die "Xephyr did not come up"
  }
  export DISPLAY=":$n"
}

# Width x height that holds every monitor of BENCH_MONITORS.
bench_monitors_extent() {
  local m w=0 h=0
  for m in $BENCH_MONITORS; do
    [[ "$m" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || bench_die "bad monitor $m in BENCH_MONITORS"
    ((BASH_REMATCH[1] + BASH_REMATCH[3] > w)) && w=$((BASH_REMATCH[1] + BASH_REMATCH[3]))
    ((BASH_REMATCH[2] + BASH_REMATCH[4] > h)) && h=$((BASH_REMATCH[2] + BASH_REMATCH[4]))
  done
  echo "${w}x$h"
}

# Changes the prefix's registry (reg add arguments) before the programs under
# test start; Wine's own processes, which read some values once, end with it.
bench_reg_add() {
  bench_wine reg add "$@" /f >/dev/null 2>&1 || bench_die "reg add $* failed"
  timeout 10 wineserver -k >/dev/null 2>&1
  timeout 10 wineserver -w >/dev/null 2>&1
  return 0
}

bench_cleanup() {
  local rc=$? pid
  for pid in "${BENCH_BG_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  [ -n "$BENCH_RUN" ] || return $rc
  if [ -d "$BENCH_RUN/prefix" ]; then
    timeout 10 wineserver -k >/dev/null 2>&1
    timeout 10 wineserver -w >/dev/null 2>&1
  fi
  local server
  for server in "$BENCH_XEPHYR_PID" "$BENCH_XVFB_PID"; do
    [ -n "$server" ] || continue
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  done
  if [ "${TRV_BENCH_KEEP:-}" = 1 ]; then
    bench_log "run area kept: $BENCH_RUN"
  else
    rm -rf "$BENCH_RUN"
  fi
  return $rc
}

# Installs the program folder at C:\Trevalis.
bench_install_dist() {
  local dist="$1"
  [ -f "$dist/Trevix.exe" ] || bench_die "no program folder at $dist (the cross build makes it)"
  rm -rf "$WINEPREFIX/drive_c/Trevalis"
  cp -a "$dist" "$WINEPREFIX/drive_c/Trevalis"
}

bench_dist_dir() {
  if [ -n "${TRV_DIST:-}" ]; then
    echo "$TRV_DIST"
  else
    echo "${TRV_WIN_BUILD:-$BENCH_REPO/build/win32}/dist/Trevalis"
  fi
}

# The whole bench for the calling script: prefix, display, program folder.
bench_start() {
  bench_require
  local t0=$SECONDS
  mkdir -p "$BENCH_DIR/runs"
  bench_sweep
  BENCH_RUN="$(mktemp -d "$BENCH_DIR/runs/run.XXXXXX")"
  echo "$$" >"$BENCH_RUN/owner"
  trap bench_cleanup EXIT
  trap 'exit 130' INT TERM HUP
  bench_template_copy "$BENCH_RUN/prefix"
  bench_env "$BENCH_RUN/prefix" "$BENCH_RUN/home"
  bench_display
  # Wine's XRandR view of Xephyr shows one screen; its Xinerama view shows the monitors.
  if [ -n "${BENCH_MONITORS:-}" ]; then
    bench_reg_add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N
  fi
  bench_install_dist "$(bench_dist_dir)"
  BENCH_C="$WINEPREFIX/drive_c"
  bench_log "prefix $WINEPREFIX on display $DISPLAY ready in $((SECONDS - t0)) s"
}

# Drive <letter>: as a network share: a folder of the run area that this
# prefix's Wine reports as DRIVE_REMOTE, for what must not count on a Recycle
# Bin. Call it before the first Windows program of the run: the server is
# restarted so that the mount manager reads the drive's type.
bench_network_drive() {
  local letter="${1,,}" share
  share="$BENCH_RUN/share-$letter"
  mkdir -p "$share"
  ln -sfn "$share" "$WINEPREFIX/dosdevices/$letter:"
  timeout 60 "$BENCH_WINE" reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d network /f \
    >/dev/null 2>&1 || bench_die "could not register drive $letter: as a network share"
  timeout 10 wineserver -k >/dev/null 2>&1
  timeout 30 wineserver -w >/dev/null 2>&1
}

# Windows path of a Unix path as this prefix sees it.
bench_winpath() {
  local p
  p="$(realpath -m "$1")"
  case "$p" in
    "$(realpath "$BENCH_C")"/*) p="C:${p#"$(realpath "$BENCH_C")"}" ;;
    *) p="Z:$p" ;;
  esac
  echo "${p//\//\\}"
}

# Runs a Windows program to its end (bounded by TRV_TIMEOUT); returns its exit code.
bench_wine() {
  local rc
  timeout -k 5 "$BENCH_TIMEOUT" "$BENCH_WINE" "$@"
  rc=$?
  [ $rc -eq 124 ] && bench_log "timed out after ${BENCH_TIMEOUT} s: $*"
  return $rc
}

# Starts a Windows program in the background; its Unix pid is in BENCH_BG_PID.
bench_wine_bg() {
  timeout -k 5 "$BENCH_TIMEOUT" "$BENCH_WINE" "$@" &
  BENCH_BG_PID=$!
  BENCH_BG_PIDS+=("$BENCH_BG_PID")
}

# Waits up to <seconds> for a background program; returns its exit code
# (124 when it had to be stopped).
bench_wait() {
  local pid="$1" seconds="$2" i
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

bench_screenshot() {
  import -display "$DISPLAY" -window root "$1"
}

# Prints the colour of one pixel of a screenshot as #RRGGBB.
bench_pixel() {
  local shot="$1" x="$2" y="$3"
  "$BENCH_CONVERT" "$shot" -crop "1x1+$x+$y" +repage -depth 8 txt:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -1
}

# Number of distinct colours in a region of a screenshot.
bench_region_colors() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5"
  "$BENCH_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -format '%k' info:
}

# A checksum of a region of a screenshot, to see whether it changed.
bench_region_signature() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5"
  "$BENCH_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -format '%#' info:
}

# Succeeds when a region of a screenshot holds the colour #RRGGBB.
bench_region_has() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5" colour="$6"
  "$BENCH_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -depth 8 txt:- |
    grep -qi " $colour "
}
