// How much longer a wait of a test program may take on this test bed.
// scripts/testbed.sh passes one factor to every program of a run as
// TRV_WAIT_SCALE: 1, or more where 32-bit Wine runs under emulation. A wait
// that bounds a hang scales; a check against one of the product's own fixed
// time bounds does not.
#pragma once
#include <windows.h>

#include <cstdlib>

namespace testbed {

inline DWORD WaitScale() {
  static const DWORD factor = [] {
    char text[16] = "";
    DWORD n = GetEnvironmentVariableA("TRV_WAIT_SCALE", text, sizeof text);
    int value = n > 0 && n < sizeof text ? std::atoi(text) : 1;
    return static_cast<DWORD>(value >= 1 && value <= 20 ? value : 1);
  }();
  return factor;
}

inline DWORD Scaled(DWORD ms) {
  DWORD factor = WaitScale();
  return ms > 0xFFFFFFF0u / factor ? 0xFFFFFFF0u : ms * factor;
}

}  // namespace testbed
