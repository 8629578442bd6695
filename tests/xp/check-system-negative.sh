#!/usr/bin/env bash
# Proves that check-system.sh catches what stops a binary from loading on the
# older systems: small programs that each import one newer function (or a
# failing 9x stub, an unlisted function or DLL, or ask for newer versions in
# their headers), and one that breaks no rule, each checked against the
# systems with the verdict and the reason expected for each.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

src() { cat >"$work/$1.cpp"; }
src plain <<'SRC'
#include <windows.h>
int main() { return GetTickCount() == 0; }
SRC
src layout <<'SRC'
#include <windows.h>
int main() { return (int)GetLayout(GetDC(0)); }
SRC
src ancestor <<'SRC'
#include <windows.h>
int main() { return GetAncestor(GetDesktopWindow(), GA_ROOT) != 0; }
SRC
src monitor <<'SRC'
#include <windows.h>
int main() { return MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTONEAREST) != 0; }
SRC
src wide <<'SRC'
#include <windows.h>
int main() { return CreateSemaphoreW(0, 0, 1, 0) != 0; }
SRC
src unlisted <<'SRC'
#include <windows.h>
int main() { return Beep(440, 10); }
SRC
src shortpath <<'SRC'
#include <windows.h>
int main() { char b[MAX_PATH]; return (int)GetShortPathNameA("C:\\", b, sizeof b); }
SRC
src sockets <<'SRC'
#include <winsock2.h>
int main() { WSADATA d; return WSAStartup(MAKEWORD(1, 1), &d); }
SRC

CXX="i686-w64-mingw32-g++-win32 -O1 -static-libgcc -static-libstdc++"
CXX64="x86_64-w64-mingw32-g++-win32 -O1 -static-libgcc -static-libstdc++"
mkdir -p "$work/as-exe"

# name | compile command | system | expected verdict | text the verdict must carry
cases=(
  "plain|$CXX plain.cpp -o plain.exe|win95|ok|on Windows 95 (kernel32.dll msvcrt.dll; with msvcrt.dll (installed))"
  "plain|$CXX plain.cpp -o plain.exe|win98|ok|on Windows 98 (kernel32.dll msvcrt.dll)"
  "plain|$CXX plain.cpp -o plain.exe|nt4|ok|on Windows NT 4.0 SP6"
  "plain|$CXX plain.cpp -o plain.exe|win2k|ok|on Windows 2000"
  "layout|$CXX layout.cpp -o layout.exe -lgdi32|win95|FAIL|imports GetLayout from gdi32.dll, missing on Windows 95 (first in 98)"
  "layout|$CXX layout.cpp -o layout.exe -lgdi32|nt4|FAIL|imports GetLayout from gdi32.dll, missing on Windows NT 4.0 SP6 (first in 2000)"
  "layout|$CXX layout.cpp -o layout.exe -lgdi32|winme|ok|on Windows ME"
  "layout|$CXX layout.cpp -o layout.exe -lgdi32|win2k|ok|on Windows 2000"
  "ancestor|$CXX ancestor.cpp -o ancestor.exe|win95|FAIL|imports GetAncestor from user32.dll, missing on Windows 95 (first in 98)"
  "ancestor|$CXX ancestor.cpp -o ancestor.exe|nt4|ok|on Windows NT 4.0 SP6"
  "monitor|$CXX monitor.cpp -o monitor.exe|nt4|FAIL|imports MonitorFromWindow from user32.dll, missing on Windows NT 4.0 SP6 (first in 2000)"
  "monitor|$CXX monitor.cpp -o monitor.exe|win98|ok|on Windows 98"
  "wide|$CXX wide.cpp -o wide.exe|win98|FAIL|imports CreateSemaphoreW from kernel32.dll, a stub that fails on Windows 98"
  "wide|$CXX wide.cpp -o wide.exe|winme|FAIL|a stub that fails on Windows ME"
  "wide|$CXX wide.cpp -o wide.exe|nt4|ok|on Windows NT 4.0 SP6"
  "unlisted|$CXX unlisted.cpp -o unlisted.exe|win2k|FAIL|imports Beep from kernel32.dll, not on the allow-list"
  "sockets|$CXX sockets.cpp -o sockets.exe -lws2_32|win98|FAIL|imports ws2_32.dll, not on the allow-list"
  # Known on every system, but only the installer was confirmed to import it.
  "shortpath|$CXX shortpath.cpp -o as-exe/Trevix.exe|win2k|FAIL|imports GetShortPathNameA from kernel32.dll, not confirmed for Trevix.exe"
  "subsystem|$CXX plain.cpp -o subsystem.exe -Wl,--subsystem,console:5.0|nt4|FAIL|subsystem version 5.0 is above 4.0"
  "subsystem|$CXX plain.cpp -o subsystem.exe -Wl,--subsystem,console:5.0|win98|FAIL|subsystem version 5.0 is above 4.0"
  "subsystem|$CXX plain.cpp -o subsystem.exe -Wl,--subsystem,console:5.0|win2k|ok|on Windows 2000"
  "subsystem51|$CXX plain.cpp -o subsystem51.exe -Wl,--subsystem,console:5.1|win2k|FAIL|subsystem version 5.1 is above 5.0"
  "osversion|$CXX plain.cpp -o osversion.exe -Wl,--major-os-version,5|win95|FAIL|OS version 5.0 is above 4.0"
  "alignment|$CXX plain.cpp -o alignment.exe -Wl,--file-alignment,256|win98|FAIL|file alignment 256: Windows 98 needs 4096 and 512 at least"
  "alignment|$CXX plain.cpp -o alignment.exe -Wl,--file-alignment,256|nt4|ok|on Windows NT 4.0 SP6"
  "plain64|$CXX64 plain.cpp -o plain64.exe|win2k|FAIL|a 64-bit image"
)

passed=0
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name build system verdict text <<<"$c"
  out_file="$(sed 's/.* -o \([^ ]*\).*/\1/' <<<"$build")"
  if [ ! -f "$work/$out_file" ] && ! (cd "$work" && $build) >"$work/$name.log" 2>&1; then
    echo "FAIL $name: could not build the sample"; cat "$work/$name.log"
    failed=$((failed + 1))
    continue
  fi
  out="$("$here/check-system.sh" "$system" "$work/$out_file")"
  rc=$?
  want_rc=0
  [ "$verdict" = FAIL ] && want_rc=1
  if [ $rc -eq $want_rc ] && [[ "$out" == "$verdict: "*"$text"* ]]; then
    echo "ok   $name on $system: $out"
    passed=$((passed + 1))
  else
    echo "FAIL $name on $system: expected $verdict with \"$text\", got (exit $rc) $out"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
