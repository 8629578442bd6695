// A desktop of several monitors (the test bed's TESTBED_MONITORS), next to a
// running hook_harness: file dialogs enlarged on each monitor stay on it,
// folder menus open on the monitor of their button, roll-up keeps a window
// where it was.
//   scn_monitors monitors COUNT          prints MONITOR lines; fails unless COUNT
//   scn_monitors resize                  each monitor: a notepad there, its Open dialog at 250 %
//   scn_monitors place HWND X Y          moves the window (Windows coordinates); prints
//                                        WINDOW and FAVORITES x y on the X screen
//   scn_monitors expect-menu HWND        the menu that is up lies on the button's monitor
//   scn_monitors rollup HWND             rolls the window up and down by its system menu; it stays put
// Exit code 0 when the step did what it should.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "NotepadDialog.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

constexpr UINT kSysRollup = 0xD220;

struct Monitor {
  RECT rect, work;
  bool primary;
};

BOOL CALLBACK AddMonitor(HMONITOR m, HDC, LPRECT, LPARAM context) {
  MONITORINFO mi;
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoA(m, &mi)) return TRUE;
  bool primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
  reinterpret_cast<std::vector<Monitor>*>(context)->push_back({mi.rcMonitor, mi.rcWork, primary});
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

HWND ParseWindow(const char* s) { return reinterpret_cast<HWND>(std::strtoull(s, nullptr, 0)); }

trv::WindowSlot* SlotOf(trv::SharedBlock* b, HWND hwnd) { return trv::SlotAt(b, hk::PropertyOf(hwnd)); }

int PrintMonitors(int want) {
  std::vector<Monitor> list = Monitors();
  for (size_t i = 0; i < list.size(); ++i)
    scn::Log("MONITOR %zu %s work %s%s", i, Text(list[i].rect).c_str(), Text(list[i].work).c_str(),
             list[i].primary ? " primary" : "");
  if (int(list.size()) != want) return scn::Fail("Wine shows %zu monitors, not %d", list.size(), want);
  return 0;
}

// --- Dialogs enlarged on each monitor -------------------------------------------------

HWND StartNotepadAt(int x, int y) {
  HWND window = notepad::StartNotepad();
  if (window) SetWindowPos(window, nullptr, x, y, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  return window;
}

bool OpenedRect(HWND notepadWindow, RECT* r) {
  HWND dialog = notepad::OpenDialog(notepadWindow);
  if (!dialog) return false;
  GetWindowRect(dialog, r);
  return notepad::CloseDialog(dialog);
}

// A notepad near the monitor's bottom right corner opens its dialog there: at
// 250 % it is cut to 95 % of that monitor and moved, but only within it.
int ResizeOn(const Monitor& m, trv::SharedBlock* b) {
  HWND np = StartNotepadAt(m.work.right - 420, m.work.bottom - 320);
  if (!np) return scn::Fail("no notepad on the monitor %s", Text(m.rect).c_str());
  HMONITOR own = MonitorFromWindow(np, MONITOR_DEFAULTTONULL);
  RECT original, scaled;
  b->ResizeFlags = 0;
  bool opened = OpenedRect(np, &original);
  b->ResizeFlags = 1;
  b->ResizeWidth = b->ResizeHeight = 250;
  opened = opened && OpenedRect(np, &scaled);
  b->ResizeFlags = 0;
  int failures = notepad::CloseNotepad(np) ? 0 : 1;
  if (!opened) return failures + scn::Fail("the dialog did not open on %s", Text(m.rect).c_str());
  scn::Log("monitor %s: dialog %s, at 250 %% %s", Text(m.rect).c_str(), Text(original).c_str(), Text(scaled).c_str());

  if (MonitorFromRect(&original, MONITOR_DEFAULTTONULL) != own)
    return failures + scn::Fail("the dialog did not open on its notepad's monitor");
  RECT room = m.work;
  if (room.bottom > m.rect.bottom - 32) room.bottom = m.rect.bottom - 32;
  if (!Inside(scaled, room)) failures += scn::Fail("%s is not within %s", Text(scaled).c_str(), Text(room).c_str());
  int wantWidth = Width(original) * 250 / 100, wantHeight = Height(original) * 250 / 100;
  if (wantWidth > Width(m.rect) * 95 / 100) wantWidth = Width(m.rect) * 95 / 100;
  if (wantHeight > Height(m.rect) * 95 / 100 - 32) wantHeight = Height(m.rect) * 95 / 100 - 32;
  if (wantHeight > Height(room)) wantHeight = Height(room);
  if (Width(scaled) != wantWidth || Height(scaled) != wantHeight)
    failures += scn::Fail("%s is %dx%d, expected %dx%d", Text(scaled).c_str(), Width(scaled), Height(scaled), wantWidth,
                          wantHeight);
  return failures;
}

int Resize() {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("no shared block");
  // The screen fields as the control program fills them: the primary screen
  // and the virtual screen, where a system without monitors looks.
  b->xScreenRight = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  b->yScreenBottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 32;
  b->cxDialogMax = GetSystemMetrics(SM_CXSCREEN) * 95 / 100;
  b->cyDialogMax = GetSystemMetrics(SM_CYSCREEN) * 95 / 100 - 32;
  int failures = 0;
  for (const Monitor& m : Monitors()) failures += ResizeOn(m, b);
  return failures;
}

// --- Menus and roll-up ----------------------------------------------------------------

// Waits until the slot has laid the buttons out for the window where it is now.
trv::WindowSlot* LaidOutAt(trv::SharedBlock* b, HWND hwnd, const RECT& r) {
  trv::WindowSlot* s = nullptr;
  bool ok = hk::WaitFor([&] {
    s = SlotOf(b, hwnd);
    return s && s->active && s->btnKind[2] == trv::BTN_FAVORITES && s->rcWindow.left == r.left &&
           s->rcWindow.top == r.top;
  });
  return ok ? s : nullptr;
}

RECT ButtonOnScreen(const trv::WindowSlot& s, int i) {
  const trv::Rect32& b = s.rcButton[i];
  return RECT{s.rcWindow.left + b.left, s.rcWindow.top + b.top, s.rcWindow.left + b.right, s.rcWindow.top + b.bottom};
}

int Place(HWND hwnd, int x, int y) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b || !IsWindow(hwnd)) return scn::Fail("place: no block or no window");
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(hwnd, &r);
  trv::WindowSlot* s = LaidOutAt(b, hwnd, r);
  if (!s) return scn::Fail("place: no buttons laid out at %s", Text(r).c_str());
  RECT fav = ButtonOnScreen(*s, 2);
  // The X screen starts at the virtual screen's top left corner.
  int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  scn::Log("WINDOW %p at %s", static_cast<void*>(hwnd), Text(r).c_str());
  scn::Log("FAVORITES %ld %ld", (fav.left + fav.right) / 2 - vx, (fav.top + fav.bottom) / 2 - vy);
  return 0;
}

int ExpectMenu(HWND hwnd) {
  trv::SharedBlock* b = hk::OpenBlock();
  trv::WindowSlot* s = b ? SlotOf(b, hwnd) : nullptr;
  if (!s) return scn::Fail("expect-menu: no slot");
  scn::WindowQuery q;
  q.className = "#32768";
  HWND menu = scn::WaitForTopWindow(q, 5000);
  if (!menu) return scn::Fail("expect-menu: no menu came up");
  RECT m, button = ButtonOnScreen(*s, 2);
  // The menu window shows before it has its final place.
  RECT last = {0, 0, 0, 0};
  hk::WaitFor([&] {
    GetWindowRect(menu, &m);
    bool still = EqualRect(&m, &last);
    last = m;
    Sleep(100);
    return still && Width(m) > 0;
  }, 3000);
  MONITORINFO mi;
  mi.cbSize = sizeof mi;
  GetMonitorInfoA(MonitorFromRect(&button, MONITOR_DEFAULTTONEAREST), &mi);
  scn::Log("menu %s for the button %s on the monitor %s", Text(m).c_str(), Text(button).c_str(),
           Text(mi.rcMonitor).c_str());
  if (!Inside(m, mi.rcMonitor)) return scn::Fail("the menu is not on the button's monitor");
  // Windows keeps the menu clear of the button given as the rectangle to
  // exclude; Wine 8 ignores that rectangle and only moves the menu onto the monitor.
  if (Overlap(m, button)) scn::Log("the menu covers its button (Wine ignores the rectangle to exclude)");
  return 0;
}

bool Rolled(HWND hwnd, trv::SharedBlock* b, bool want) {
  return hk::WaitFor([&] {
    trv::WindowSlot* s = SlotOf(b, hwnd);
    return s && (s->nRolledHeight != 0) == want;
  });
}

int Rollup(HWND hwnd) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("rollup: no block");
  RECT before, rolled, after;
  GetWindowRect(hwnd, &before);
  PostMessageA(hwnd, WM_SYSCOMMAND, kSysRollup, 0);
  if (!Rolled(hwnd, b, true)) return scn::Fail("rollup: the window did not roll up");
  GetWindowRect(hwnd, &rolled);
  PostMessageA(hwnd, WM_SYSCOMMAND, kSysRollup, 0);
  if (!Rolled(hwnd, b, false)) return scn::Fail("rollup: the window did not unroll");
  GetWindowRect(hwnd, &after);
  scn::Log("rollup: %s, rolled up %s, unrolled %s", Text(before).c_str(), Text(rolled).c_str(), Text(after).c_str());
  if (!EqualRect(&before, &rolled) || !EqualRect(&before, &after)) return scn::Fail("rollup: the window moved");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "monitors" && argc == 3) return PrintMonitors(std::atoi(argv[2]));
  if (cmd == "resize" && argc == 2) return Resize();
  if (cmd == "place" && argc == 5) return Place(ParseWindow(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  if (cmd == "expect-menu" && argc == 3) return ExpectMenu(ParseWindow(argv[2]));
  if (cmd == "rollup" && argc == 3) return Rollup(ParseWindow(argv[2]));
  return scn::Fail("usage: see the head of scn_monitors.cpp");
}
