// The monitor a window is on, and a DC's layout. user32 and gdi32 are asked
// by name: Windows 95 and NT 4 have no monitor functions and no GetLayout,
// and the library must load there too.
#include "Hook.h"

namespace {

typedef HMONITOR(WINAPI* MonitorFromWindowFn)(HWND, DWORD);
typedef BOOL(WINAPI* GetMonitorInfoFn)(HMONITOR, MONITORINFO*);

MonitorFromWindowFn g_monitorFromWindow;
GetMonitorInfoFn g_getMonitorInfo;
volatile LONG g_bound;  // 0 not tried, 1 tried

// Threads that race here store the same addresses.
void Bind() {
  if (g_bound) return;
  if (HMODULE user = GetModuleHandleA("user32.dll")) {
    g_monitorFromWindow = reinterpret_cast<MonitorFromWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "MonitorFromWindow")));
    g_getMonitorInfo =
        reinterpret_cast<GetMonitorInfoFn>(reinterpret_cast<void*>(GetProcAddress(user, "GetMonitorInfoA")));
  }
  InterlockedExchange(&g_bound, 1);
}

}  // namespace

bool WindowMonitor(HWND hwnd, trv::Rect32* monitor, trv::Rect32* work) {
  Bind();
  if (!g_monitorFromWindow || !g_getMonitorInfo) return false;
  HMONITOR m = g_monitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info;
  info.cbSize = sizeof info;
  if (!m || !g_getMonitorInfo(m, &info)) return false;
  *monitor = ToRect32(info.rcMonitor);
  *work = ToRect32(info.rcWork);
  return true;
}

typedef DWORD(WINAPI* GetLayoutFn)(HDC);

DWORD DcLayout(HDC dc) {
  // Threads that race here store the same address.
  static GetLayoutFn g_getLayout;
  static volatile LONG g_layoutBound;
  if (!g_layoutBound) {
    if (HMODULE gdi = GetModuleHandleA("gdi32.dll"))
      g_getLayout = reinterpret_cast<GetLayoutFn>(reinterpret_cast<void*>(GetProcAddress(gdi, "GetLayout")));
    InterlockedExchange(&g_layoutBound, 1);
  }
  if (!g_getLayout) return 0;
  DWORD layout = g_getLayout(dc);
  return layout == GDI_ERROR ? 0 : layout;
}
