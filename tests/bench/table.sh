#!/usr/bin/env bash
# `make bench`: runs every other benchmark script here, keeps their whole
# output in a log and prints one table of the figures they report. A script
# reports a figure with a line
#   FIGURE <key> <measured> <baseline or -> <unit>
# and the ratio is measured / baseline, both from the same run. Nothing fails
# on a slow figure; the exit code is 1 only when a benchmark could not run.
#   table.sh <cross build folder> <native build folder>
set -uo pipefail
win="$1" native="$2"
here="$(cd "$(dirname "$0")" && pwd)"
log="$native/bench-${TRV_ARCH:-32}.log"
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT

# key|figure|baseline|target ratio|limit (measured at most, same unit)
TARGETS='msg_WM_USER|(a) message to a window we do not handle, hooks installed: WM_USER (no look)|do-nothing hook DLL|1.10|
msg_WM_COMMAND|(a) the same, WM_COMMAND (a message the library looks at)|do-nothing hook DLL|1.10|
ncpaint_classic|(b) button layout and paint per WM_NCPAINT, 800-pixel dialog, classic|Wine'"'"'s frame repaint|1.0|
ncpaint_themed|(b) the same, themed drawing|Wine'"'"'s frame repaint|1.0|
favorites_compile|(c) compile of 1,000 favourites|reading the files|1.3|
settings_file|(d) settings save and load, 32 recent, 64 exceptions|stdio, same bytes|2|
settings_program|(d) the same as the program calls it (CfgDir, labels)|stdio, same bytes|2|
start|(e) Trevix start to tray icon|minimal dialog to window|2|
mem_gain_classic|(f) private memory a hooked process gains, classic drawing|do-nothing hook DLL|1.5|256
mem_gain_themed|(f) the same, themed drawing (Wine'"'"'s default)|do-nothing hook DLL|1.5|256
mem_gain_themed_in_themed_process|(f) themed, in a process that drew its own themed frame first|do-nothing hook DLL|1.5|256
size_hook|(g) TrevixH.dll file size|-||150
size_exe|(g) Trevix.exe file size|-||1024
load_dialogs|load: file dialogs opened and closed by 8 processes at once|-||
load_seconds|load: time those dialogs took|-||
load_peak_slots|load: most slots taken at once|-||
load_slots_at_end|load: slots taken at the end (live windows of other programs)|-||'

: >"$log"
failed=()
for script in "$here"/*.sh; do
  [ "$script" = "$here/table.sh" ] && continue
  name="$(basename "$script")"
  echo "== $name" >>"$log"
  echo "running $name" >&2
  if ! bash "$script" "$win" "$native" >>"$log" 2>&1; then
    failed+=("$name")
    echo "   $name FAILED (see the log)" >&2
  fi
done
grep -a '^FIGURE ' "$log" >"$figures"

awk -v targets="$TARGETS" '
  function num(s) { return s ~ /^[0-9.]+$/ }
  BEGIN {
    n = split(targets, rows, "\n")
    for (i = 1; i <= n; i++) {
      split(rows[i], f, "|")
      order[i] = f[1]; label[f[1]] = f[2]; base[f[1]] = f[3]; ratio[f[1]] = f[4]; limit[f[1]] = f[5]
    }
  }
  $1 == "FIGURE" { m[$2] = $3; b[$2] = $4; u[$2] = $5; seen[$2] = 1; if (!($2 in label)) extra[++ne] = $2 }
  END {
    fmt = "%-78s %12s %12s %6s %18s  %s\n"
    printf fmt, "figure", "measured", "baseline", "ratio", "target", ""
    for (i = 1; i <= n + ne; i++) {
      k = i <= n ? order[i] : extra[i - n]
      if (!(k in seen)) { printf fmt, (k in label ? label[k] : k), "not run", "", "", "", ""; continue }
      r = num(b[k]) && b[k] > 0 ? m[k] / b[k] : ""
      target = ""; verdict = "ok"
      if (ratio[k] != "") { target = "<= " ratio[k]; if (r == "" || r > ratio[k] + 0) verdict = "MISSED" }
      if (limit[k] != "") {
        target = target (target != "" ? ", " : "") "<= " limit[k] " " u[k]
        if (m[k] > limit[k] + 0) verdict = "MISSED"
      }
      if (target == "") verdict = ""
      printf fmt, (k in label ? label[k] : k), sprintf("%.1f %s", m[k], u[k]),
             num(b[k]) ? sprintf("%.1f %s", b[k], u[k]) : "-", r == "" ? "-" : sprintf("%.2f", r), target, verdict
    }
  }' "$figures"
echo "(the output of every benchmark: $log)"
if [ ${#failed[@]} -gt 0 ]; then
  echo "benchmarks that could not run: ${failed[*]}"
  exit 1
fi
