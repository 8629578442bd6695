#include "WindowReopen_win.h"

#include "WindowReopen.h"

namespace {

typedef BOOL(WINAPI* EnumDisplayMonitorsFn)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
typedef BOOL(WINAPI* GetMonitorInfoFn)(HMONITOR, MONITORINFO*);

constexpr int kMaxMonitors = 16;

struct Monitors {
  GetMonitorInfoFn info;
  trv::Rect32 work[kMaxMonitors];
  int count = 0;
  int primary = -1;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto* m = reinterpret_cast<Monitors*>(context);
  MONITORINFO mi;
  // GetMonitorInfo fails unless cbSize is set beforehand.
  mi.cbSize = sizeof mi;
  if (m->count < kMaxMonitors && m->info(monitor, &mi)) {
    // Taken before count goes up, so it indexes this monitor's entry: a primary enumerated second
    // gets 1.
    if (mi.dwFlags & MONITORINFOF_PRIMARY) m->primary = m->count;
    m->work[m->count++] = {mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom};
  }
  // TRUE keeps the enumeration going, even after a failed query or a full array.
  return TRUE;
}

template <typename Fn>
Fn Proc(HMODULE dll, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

}  // namespace

namespace {

void MoveOnto(HWND window, const trv::Rect32* work, int count, int primary) {
  RECT r;
  if (count == 0 || !GetWindowRect(window, &r)) return;
  trv::Rect32 was = {r.left, r.top, r.right, r.bottom};
  trv::Rect32 now = trv::ReopenRect(was, work, count, primary);
  if (now.left != was.left || now.top != was.top)
    SetWindowPos(window, nullptr, now.left, now.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void KeepOnTheWorkArea(HWND window) {
  RECT area;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return;
  trv::Rect32 work = {area.left, area.top, area.right, area.bottom};
  MoveOnto(window, &work, 1, 0);
}

void KeepOnAMonitor(HWND window) {
  HMODULE user = GetModuleHandleA("user32.dll");
  auto enumMonitors = Proc<EnumDisplayMonitorsFn>(user, "EnumDisplayMonitors");
  Monitors m;
  m.info = Proc<GetMonitorInfoFn>(user, "GetMonitorInfoA");
  if (!enumMonitors || !m.info) {
    KeepOnTheWorkArea(window);
    return;
  }
  enumMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&m));
  MoveOnto(window, m.work, m.count, m.primary);
}
