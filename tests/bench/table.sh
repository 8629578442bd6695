#!/usr/bin/env bash
# `make bench`: runs every other benchmark script here, keeps their whole
# output in a log and prints one table of the figures they report. A script
# reports a figure with a line (BenchClock.h prints them)
#   FIGURE <key> <median> <baseline or -> <unit> [rounds=N asked=N ratio=Q1,MEDIAN,Q3 range=Q1,Q3 mean=M]
# measured and baseline come from the same run, in rounds that alternate the
# two; ratio holds the quartiles of the per-round ratios and range those of
# the measured value. Without them the ratio is measured / baseline. A figure
# is "met" only when its whole spread (the upper quartile; the lower for an
# "at least" limit) is within the target, "MISSED" when even its median is
# not, and "straddles" between. A figure with fewer valid rounds than it
# asked for, or a row no benchmark reported, is "no data" and fails the run.
# A line "NOTE <text>" is printed under the table.
#
# Every run appends one dated line per figure, with the machine (CPU model,
# cores) and BENCH_VERSION, to .bench/history.tsv at the top of the tree
# (TRV_BENCH_HISTORY elsewhere); each row shows its change against the median
# of the last five runs of the same build and bench on this machine.
# Nothing fails on a slow figure; the exit code is 1 when a benchmark could
# not run or a figure has no data. Where the 32-bit build runs in emulated
# 32-bit Wine (scripts/wine-arch.sh), emulation distorts every time: its
# table judges sizes and memory, shows times without judging them, and keeps
# its history apart ("32-emulated").
#   table.sh <cross build folder> <native build folder>
#   TRV_BENCH_ONLY="hook_messages buttons_paint" runs only those scripts.
set -uo pipefail
win="$1" native="$2"
here="$(cd "$(dirname "$0")" && pwd)"
bits="${TRV_ARCH:-32}"
source "$here/../../scripts/wine-arch.sh"
emulated=0
if [ "$bits" = 32 ]; then
  wine_arch_probe_32
  [ "$WINE_ARCH_KIND32" = emulated ] && emulated=1
fi
history_build="$bits"
[ $emulated = 1 ] && history_build="$bits-emulated"
log="$native/bench-$bits.log"
# Kept outside the build folders, so that `make clean` keeps it; git ignores it.
history="${TRV_BENCH_HISTORY:-$(cd "$here/../.." && pwd)/.bench/history.tsv}"
# Raised whenever a change of method makes figures incomparable with earlier ones.
BENCH_VERSION=4
cpu="$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)"
machine="$(printf '%s, %s cores' "${cpu:-$(uname -m)}" "$(nproc)" | tr '\t' ' ')"
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT

# key|figure|baseline|target ratio|limit (measured at most, same unit; ">=N": at least)
# A target "wine" marks Wine's own share: shown, not judged. A ratio with no
# target is shown only (memory: its limit in bytes is what counts).
TARGETS='msg_WM_USER|(a) message sent to a window we leave alone: WM_USER (not looked at)|do-nothing hooks|1.10|
msg_WM_COMMAND|(a) the same, WM_COMMAND (looked at)|do-nothing hooks|1.10|
getmsg_WM_USER|(a) message posted and taken from the queue: WM_USER|do-nothing hooks|1.10|
getmsg_WM_KEYDOWN|(a) the same, a key that is no hot key|do-nothing hooks|1.10|
getmsg_hot_key|(a) the same, the hot key in a window without buttons|do-nothing hooks|1.10|
getmsg_WM_MOUSEMOVE|(a) the same, WM_MOUSEMOVE|do-nothing hooks|1.10|
getmsg_WM_LBUTTONDOWN|(a) the same, a click with click-to-navigate on|do-nothing hooks|1.10|
ns_msg_WM_USER|(a) our hook procedure'"'"'s own cost per message, sent WM_USER|-||25
ns_msg_WM_COMMAND|(a) the same, sent WM_COMMAND|-||25
ns_getmsg_WM_USER|(a) the same, posted WM_USER|-||25
ns_getmsg_WM_KEYDOWN|(a) the same, a key that is no hot key|-||25
ns_getmsg_WM_MOUSEMOVE|(a) the same, WM_MOUSEMOVE|-||250
ns_getmsg_hot_key|(a) the same, the hot key in a window without buttons|-||2500
ns_getmsg_WM_LBUTTONDOWN|(a) the same, a click with click-to-navigate on|-||2500
proc_msg_WM_USER|(a) our hook procedure alone (in-process), sent WM_USER|message, do-nothing hooks|0.10|
proc_msg_WM_COMMAND|(a) the same, sent WM_COMMAND|message, do-nothing hooks|0.10|
proc_getmsg_WM_USER|(a) the same, posted WM_USER|message, do-nothing hooks|0.10|
proc_getmsg_WM_KEYDOWN|(a) the same, a key that is no hot key|message, do-nothing hooks|0.10|
proc_getmsg_hot_key|(a) the same, the hot key in a window without buttons|message, do-nothing hooks|0.10|
proc_getmsg_WM_MOUSEMOVE|(a) the same, WM_MOUSEMOVE|message, do-nothing hooks|0.10|
proc_getmsg_WM_LBUTTONDOWN|(a) the same, a click with click-to-navigate on|message, do-nothing hooks|0.10|
wine_hooks_sent|(a) Wine'"'"'s share: a sent message through do-nothing hooks|no hooks|wine|
wine_hooks_posted|(a) Wine'"'"'s share: a posted message through do-nothing hooks|no hooks|wine|
ncpaint_classic|(b) button layout and paint per WM_NCPAINT, 800-pixel dialog, classic|Wine'"'"'s frame repaint|0.5|
ncpaint_themed|(b) the same, themed drawing, against Wine'"'"'s unthemed frame repaint|Wine'"'"'s frame repaint|0.5|
ncpaint_first_after_resize|(b) a width change and the first WM_NCPAINT after it (layout, caption-end probe)|Wine'"'"'s resize and repaint|1.0|
hover_buttons|(b) pointer over the buttons, per WM_NCMOUSEMOVE with the hot button redrawn (themed)|Wine'"'"'s frame repaint|0.5|
nchittest|(b) WM_NCHITTEST on the caption of a window with buttons|do-nothing hooks|1.10|
favorites_compile|(c) compile of 1,000 favourites|reading the files|1.2|
favorites_menu_small|(c) Favourites menu, click to menu on screen, 6 favourites, classic drawing|Wine'"'"'s system menu|1.5|
favorites_menu_small_themed|(c) the same in a themed dialog|Wine'"'"'s system menu|1.5|
favorites_menu_large|(c) the same, 1,000 favourites on three levels, classic drawing|Wine'"'"'s system menu|2|
settings_file|(d) settings save and load, 32 recent, 64 exceptions (both sides flush)|stdio, temp file renamed|1.5|
settings_program|(d) the same as the program calls it (CfgDir, labels)|stdio, temp file renamed|1.5|
settings_file_in_place|(d) the same as the first, against what keeping no old file would cost|stdio, written in place||
start|(e) Trevix start to tray icon|minimal dialog to window|1.3|
start_own|(e) the same, against that dialog importing Trevix.exe'"'"'s libraries|that dialog to window|1.3|
first_show|(e) control window'"'"'s first show, from the tray'"'"'s Open to painted|minimal dialog to window|1.0|
wine_start_imports|(e) Wine'"'"'s share: that dialog importing Trevix.exe'"'"'s libraries|minimal dialog to window|wine|
mem_gain_classic|(f) private memory a hooked process gains, classic drawing|do-nothing hook DLL||256
mem_gain_themed_in_themed_process|(f) the same, themed, in a process with its own themed frame|do-nothing hook DLL||256
mem_gain_themed|(f) the same, themed, in a process whose frame Wine drew unthemed|do-nothing hook DLL|wine|
wine_theme_data|(f) Wine'"'"'s share: theme data of the first themed parts drawn|-|wine|
size_hook|(g) TrevixH.dll file size|-||150
size_exe|(g) Trevix.exe file size|-||1024
hook_writable|(g) TrevixH.dll writable image pages (charged to each hooked process)|-||24
load_dialog|load: a file dialog opened and closed, 8 processes at once|the same without Trevix|1.2|
load_dialogs|load: file dialogs opened and closed (8 processes, 25 each)|-||>=200
load_peak_slots|load: most slots taken at once (of 128)|-||64
load_slots_at_end|load: slots taken at the end (live windows of other programs)|-||8'

load_now() { cut -d' ' -f1 /proc/loadavg; }
load_start="$(load_now)"
[ -f "$log" ] && mv -f "$log" "$native/bench-$bits.previous.log"
: >"$log"
failed=()
for script in "$here"/*.sh; do
  name="$(basename "$script" .sh)"
  [ "$name" = table ] && continue
  if [ -n "${TRV_BENCH_ONLY:-}" ] && ! [[ " $TRV_BENCH_ONLY " == *" $name "* ]]; then continue; fi
  echo "== $name.sh" >>"$log"
  echo "running $name.sh" >&2
  if ! bash "$script" "$win" "$native" >>"$log" 2>&1; then
    failed+=("$name.sh")
    echo "   $name.sh FAILED (see the log)" >&2
  fi
done
load_end="$(load_now)"
grep -a -e '^FIGURE ' -e '^NOTE ' "$log" >"$figures"

commit="$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo -)"
[ -n "$(git -C "$here" status --porcelain 2>/dev/null)" ] && commit="$commit+changes"
mkdir -p "$(dirname "$history")"
[ -f "$history" ] || printf 'date\tbuild\tmachine\tbench\tcommit\tload\tkey\tmeasured\tbaseline\tunit\tratio\tratio_q1\tratio_q3\trounds\tverdict\tmean\n' >"$history"

echo "load average (1 min) $load_start at the start, $load_end at the end, on $(nproc) CPUs ($machine)"
[ $emulated = 1 ] && echo "32-bit Wine under emulation ($(wine_arch_describe_32)): sizes and memory judged, times shown, not judged"
verdicts="$(mktemp)"
trap 'rm -f "$figures" "$verdicts"' EXIT
awk -v targets="$TARGETS" -v history="$history" -v bits="$history_build" -v commit="$commit" -v load="$load_start" \
    -v emulated="$emulated" -v machine="$machine" -v version="$BENCH_VERSION" -v verdicts="$verdicts" \
    -v partial="${TRV_BENCH_ONLY:+1}" -v date="$(date '+%Y-%m-%d %H:%M:%S')" '
  function num(s) { return s ~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/ }
  function show(x) {
    if (x == "") return "-"
    x += 0
    if (x >= 100 || x <= -100) return sprintf("%.0f", x)
    if (x >= 10 || x <= -10) return sprintf("%.1f", x)
    if (x >= 0.1 || x <= -0.1) return sprintf("%.2f", x)
    return sprintf("%.2g", x)
  }
  function showRatio(x) {
    if (x == "") return "-"
    x += 0
    return x >= 100 ? sprintf("%.0f", x) : x >= 10 ? sprintf("%.1f", x) : sprintf("%.2f", x)
  }
  function isTime(unit) { return unit == "ns" || unit == "us" || unit == "ms" }
  # The median of the last (up to) five values kept for key k.
  function pastMedian(k,   n, i, j, t, v) {
    n = past[k]
    if (n == 0) return ""
    for (i = 1; i <= n; i++) v[i] = pastValue[k, i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  BEGIN {
    n = split(targets, rows, "\n")
    for (i = 1; i <= n; i++) {
      split(rows[i], f, "|")
      order[i] = f[1]; label[f[1]] = f[2]; base[f[1]] = f[3]; ratio[f[1]] = f[4]; limit[f[1]] = f[5]
    }
    # Earlier runs of the same build on this machine with this bench; the
    # value a row is compared by is its ratio where it has one.
    FS = "\t"
    while ((getline line < history) > 0) {
      split(line, h, "\t")
      if (h[2] != bits || h[3] != machine || h[4] != version || h[15] == "no data") continue
      v = h[11] != "" ? h[11] : h[8]
      if (!num(v)) continue
      if (past[h[7]] == 5) { for (i = 1; i < 5; i++) pastValue[h[7], i] = pastValue[h[7], i + 1] }
      else past[h[7]]++
      pastValue[h[7], past[h[7]]] = v
    }
    close(history)
    FS = " "
  }
  $1 == "NOTE" { sub(/^NOTE /, ""); notes[++nn] = $0; next }
  $1 == "FIGURE" {
    k = $2; m[k] = $3; b[k] = $4; u[k] = $5; seen[k] = 1
    for (i = 6; i <= NF; i++) {
      split($i, kv, "=")
      if (kv[1] == "rounds") rounds[k] = kv[2]
      if (kv[1] == "asked") asked[k] = kv[2]
      if (kv[1] == "mean") mean[k] = kv[2]
      if (kv[1] == "ratio") { split(kv[2], q, ","); rlo[k] = q[1]; rmid[k] = q[2]; rhi[k] = q[3] }
      if (kv[1] == "range") { split(kv[2], q, ","); mlo[k] = q[1]; mhi[k] = q[2] }
    }
    if (!(k in label)) extra[++ne] = k
  }
  END {
    fmt = "%-92s %11s %11s %11s %6s %11s %4s %16s  %-10s %s\n"
    printf fmt, "figure", "median", "mean", "baseline", "ratio", "spread(IQR)", "n", "target", "verdict", "vs last 5 runs"
    for (i = 1; i <= n + ne; i++) {
      k = i <= n ? order[i] : extra[i - n]
      name = k in label ? label[k] : k
      if (!(k in seen)) {  # and no history
        printf fmt, name, "not run", "", "", "", "", "", "", partial ? "" : "no data", ""
        if (!partial) print k >> verdicts
        continue
      }
      r = ""; lo = ""; hi = ""
      if (k in rmid) { r = rmid[k]; lo = rlo[k]; hi = rhi[k] }
      else if (num(b[k]) && b[k] > 0) { r = lo = hi = m[k] / b[k] }
      mtop = k in mhi ? mhi[k] : m[k]; mbottom = k in mlo ? mlo[k] : m[k]
      target = ""; verdict = ""; missed = 0; straddles = 0
      judged = !emulated || !isTime(u[k])
      atLeast = limit[k] ~ /^>=/; lim = limit[k]; sub(/^>=/, "", lim)
      if (ratio[k] == "wine") { target = "Wine'"'"'s"; verdict = "-" }
      else {
        if (ratio[k] != "") {
          target = (judged ? "<= " : "(<= ") ratio[k] (judged ? "" : ")")
          if (r == "" || r + 0 > ratio[k] + 0) missed = 1; else if (hi + 0 > ratio[k] + 0) straddles = 1
        }
        if (lim != "") {
          t = (atLeast ? ">= " : "<= ") lim " " u[k]
          target = target (target != "" ? ", " : "") (judged ? t : "(" t ")")
          if (atLeast) { if (m[k] + 0 < lim + 0) missed = 1; else if (mbottom + 0 < lim + 0) straddles = 1 }
          else if (m[k] + 0 > lim + 0) missed = 1; else if (mtop + 0 > lim + 0) straddles = 1
        }
        if (target != "") verdict = !judged ? "not judged" : missed ? "MISSED" : straddles ? "straddles" : "met"
      }
      # No verdict from fewer rounds than the program meant to take.
      if ((k in asked && rounds[k] + 0 < asked[k] + 0) || (k in rounds && rounds[k] + 0 == 0)) verdict = "no data"
      if (verdict == "no data") print k >> verdicts
      spread = k in rmid ? showRatio(lo) "-" showRatio(hi) : (k in mlo && !num(b[k]) ? show(mbottom) "-" show(mtop) : "")
      now = r != "" ? r : m[k]
      was = pastMedian(k)
      change = was == "" || verdict == "no data" ? "" : was + 0 == 0 ? (now + 0 == 0 ? "+0 %" : "was 0") \
             : sprintf("%+.0f %% (%d)", (now - was) * 100 / (was < 0 ? -was : was), past[k])
      printf fmt, name, show(m[k]) " " u[k], k in mean ? show(mean[k]) " " u[k] : "", num(b[k]) ? show(b[k]) " " u[k] : "-",
             showRatio(r), spread, k in rounds ? rounds[k] : "", target, verdict, change
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", date, bits, machine, version, commit,
             load, k, m[k], b[k], u[k], r, lo, hi, k in rounds ? rounds[k] : "", verdict, mean[k] >> history
    }
    if (nn) print ""
    for (i = 1; i <= nn; i++) print notes[i]
  }' "$figures"
echo "(the output of every benchmark: $log; the figures of every run: $history)"
rc=0
if [ ${#failed[@]} -gt 0 ]; then
  echo "benchmarks that could not run: ${failed[*]}"
  rc=1
fi
if [ -s "$verdicts" ]; then
  echo "figures without data (fewer valid rounds than asked, or not reported): $(tr '\n' ' ' <"$verdicts")"
  rc=1
fi
exit $rc
