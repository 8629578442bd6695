#!/usr/bin/env bash
# Proves that check-imports.sh catches what stops a binary from loading on
# Windows XP (32-bit) or XP x64: it builds small programs of both bitnesses
# that each break one rule (and some that break none) and checks the verdict
# and the reason for each.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/plain.cpp" <<'SRC'
#include <windows.h>
int main() { return GetTickCount() == 0; }
SRC
# The posix thread model's static runtime brings libwinpthread, which
# imports GetTickCount64.
cat >"$work/threads.cpp" <<'SRC'
#include <mutex>
#include <thread>
std::mutex m;
int main() {
  std::thread t([] { std::lock_guard<std::mutex> lock(m); });
  t.join();
}
SRC
cat >"$work/sockets.cpp" <<'SRC'
#include <winsock2.h>
int main() { WSADATA d; return WSAStartup(MAKEWORD(2, 2), &d); }
SRC
cat >"$work/fls.cpp" <<'SRC'
#define _WIN32_WINNT 0x0600
#include <windows.h>
int main() { return FlsAlloc(0) == FLS_OUT_OF_INDEXES; }
SRC
cat >"$work/registry.cpp" <<'SRC'
#define _WIN32_WINNT 0x0600
#include <windows.h>
int main() { DWORD n = 0; return RegGetValueA(HKEY_CURRENT_USER, "x", "y", RRF_RT_ANY, 0, 0, &n); }
SRC

WIN32_CXX="i686-w64-mingw32-g++-win32 -O1 -static-libgcc -static-libstdc++"
POSIX_CXX="i686-w64-mingw32-g++-posix -O1 -static"
WIN64_CXX="x86_64-w64-mingw32-g++-win32 -O1 -static-libgcc -static-libstdc++"
POSIX64_CXX="x86_64-w64-mingw32-g++-posix -O1 -static"

# name | compile command | expected verdict | text the verdict must carry
cases=(
  "plain|$WIN32_CXX plain.cpp -o plain.exe|ok|32-bit; kernel32.dll"
  "threads|$POSIX_CXX threads.cpp -o threads.exe|FAIL|imports GetTickCount64 from kernel32.dll"
  "sockets|$WIN32_CXX sockets.cpp -o sockets.exe -lws2_32|FAIL|imports ws2_32.dll"
  "registry|$WIN32_CXX registry.cpp -o registry.exe -ladvapi32|FAIL|imports RegGetValueA"
  "subsystem|$WIN32_CXX plain.cpp -o subsystem.exe -Wl,--subsystem,console:6.0|FAIL|subsystem version 6.0"
  "subsystem52|$WIN32_CXX plain.cpp -o subsystem52.exe -Wl,--subsystem,console:5.2|FAIL|subsystem version 5.2 is above 5.1"
  "fls|$WIN32_CXX fls.cpp -o fls.exe|FAIL|imports FlsAlloc from kernel32.dll, missing on Windows XP"
  # 64-bit: Windows XP x64 / Server 2003 x64, which have the fibre-local storage.
  "plain64|$WIN64_CXX plain.cpp -o plain64.exe|ok|64-bit; kernel32.dll"
  "fls64|$WIN64_CXX fls.cpp -o fls64.exe|ok|64-bit; kernel32.dll"
  "threads64|$POSIX64_CXX threads.cpp -o threads64.exe|FAIL|imports GetTickCount64 from kernel32.dll, missing on Windows XP x64"
  "sockets64|$WIN64_CXX sockets.cpp -o sockets64.exe -lws2_32|FAIL|imports ws2_32.dll"
  "registry64|$WIN64_CXX registry.cpp -o registry64.exe -ladvapi32|FAIL|imports RegGetValueA"
  "subsystem64|$WIN64_CXX plain.cpp -o subsystem64.exe -Wl,--subsystem,console:6.0|FAIL|subsystem version 6.0 is above 5.2"
)

passed=0
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name build verdict text <<<"$c"
  if ! (cd "$work" && $build) >"$work/$name.log" 2>&1; then
    echo "FAIL $name: could not build the sample"; cat "$work/$name.log"
    failed=$((failed + 1))
    continue
  fi
  out="$("$here/check-imports.sh" "$work/$name.exe")"
  rc=$?
  want_rc=0
  [ "$verdict" = FAIL ] && want_rc=1
  if [ $rc -eq $want_rc ] && [[ "$out" == "$verdict: "*"$text"* ]]; then
    echo "ok   $name: $out"
    passed=$((passed + 1))
  else
    echo "FAIL $name: expected $verdict with \"$text\", got (exit $rc) $out"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
