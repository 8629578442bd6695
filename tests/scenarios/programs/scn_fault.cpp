// Looks at a running control program for the fault scenarios, one command
// per run; exit code 0 when the check held.
//   expect-no-box <ms>        for ms milliseconds no dialog box of the control
//                             program's process other than its own window shows
//   expect-running            the block names a live control window
//   expect-quitting           the control program has begun to end (hwndControl 0)
//   expect-busy <n>           the block's busyCount reads n (within a few seconds)
//   kill-process-of <hwnd>    ends the window's process at once, as a crash would
//   roll-up-when-ending       shows the window "fault roll-up" and, once the control
//                             program has begun to end, rolls it up by its system-menu
//                             command; serves it until it is closed, and fails when
//                             it is still rolled up then
//   expect-rolled <title> <0|1>  that window's slot is active and rolled up (1) or not (0)
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

HWND ControlWindow() {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return nullptr;
  HWND hwnd = reinterpret_cast<HWND>(UINT_PTR(b->hwndControl));
  UnmapViewOfFile(b);
  return hwnd && IsWindow(hwnd) ? hwnd : nullptr;
}

struct BoxSearch {
  DWORD processId;
  HWND control;
  HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lParam) {
  auto* s = reinterpret_cast<BoxSearch*>(lParam);
  if (hwnd == s->control || !IsWindowVisible(hwnd) || scn::ProcessOf(hwnd) != s->processId) return TRUE;
  if (scn::ClassOf(hwnd) != "#32770") return TRUE;
  s->found = hwnd;
  return FALSE;
}

int ExpectNoBox(DWORD ms) {
  HWND control = ControlWindow();
  if (!control) return scn::Fail("no control program runs");
  BoxSearch s = {scn::ProcessOf(control), control, nullptr};
  DWORD start = GetTickCount();
  do {
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
    if (s.found) return scn::Fail("a box \"%s\" shows", scn::TextOf(s.found).c_str());
    Sleep(scn::kPollMs);
  } while (GetTickCount() - start < ms);
  return 0;
}

int ExpectQuitting() {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("no shared block");
  bool ok = hk::WaitFor([&] { return b->hwndControl == 0; }, 10000);
  UnmapViewOfFile(b);
  return ok ? 0 : scn::Fail("the control program has not begun to end");
}

int ExpectBusy(int32_t n) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("no shared block");
  int32_t busy = 0;
  bool ok = hk::WaitFor([&] { return (busy = b->busyCount) == n; }, 5000);
  UnmapViewOfFile(b);
  return ok ? 0 : scn::Fail("busyCount is %d, wanted %d", int(busy), int(n));
}

int KillProcessOf(HWND hwnd) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, scn::ProcessOf(hwnd));
  if (!process) return scn::Fail("no process for window %p", static_cast<void*>(hwnd));
  bool ended = TerminateProcess(process, 9) && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended ? 0 : scn::Fail("the process did not end");
}

const char kRollUpTitle[] = "fault roll-up";
constexpr WPARAM kSysRollup = 0xD220;
bool g_rolledAtClose;

bool HasRegion(HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(hwnd, rgn);
  DeleteObject(rgn);
  return kind != ERROR;
}

LRESULT CALLBACK RollUpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) g_rolledAtClose = HasRegion(hwnd);
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The slot of a window of any process, found by its property.
trv::WindowSlot* SlotOf(trv::SharedBlock* b, HWND hwnd) {
  trv::WindowSlot* s = trv::SlotAt(b, hk::PropertyOf(hwnd));
  return s && s->hwnd == hk::HandleValue(hwnd) ? s : nullptr;
}

int RollUpWhenEnding() {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("no shared block");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RollUpProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "TrvFaultRollUp";
  RegisterClassA(&wc);
  // Clear of the file dialog, and not taking the foreground from it.
  HWND w = CreateWindowExA(0, wc.lpszClassName, kRollUpTitle, WS_OVERLAPPEDWINDOW, 700, 540, 300, 200, nullptr,
                           nullptr, wc.hInstance, nullptr);
  if (w) ShowWindow(w, SW_SHOWNOACTIVATE);
  auto pumpUntil = [&](auto pred, DWORD ms) {
    return hk::WaitFor([&] {
      Pump();
      return pred();
    }, ms);
  };
  if (!w || !pumpUntil([&] { return SlotOf(b, w) && SlotOf(b, w)->active; }, hk::kWaitMs))
    return scn::Fail("the window got no buttons");
  if (!pumpUntil([&] { return b->hwndControl == 0; }, 120000))
    return scn::Fail("the control program did not begin to end");
  PostMessageA(w, WM_SYSCOMMAND, kSysRollup, 0);
  if (!pumpUntil([&] { return SlotOf(b, w) && SlotOf(b, w)->nRolledHeight != 0 && HasRegion(w); }, hk::kWaitMs))
    return scn::Fail("the window did not roll up while the control program ended");
  scn::Log("roll-up: rolled up while the control program ends");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return g_rolledAtClose ? scn::Fail("the window was left rolled up") : 0;
}

int ExpectRolled(const char* title, bool rolled) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("no shared block");
  bool ok = hk::WaitFor([&] {
    HWND w = FindWindowA(nullptr, title);
    trv::WindowSlot* s = w ? SlotOf(b, w) : nullptr;
    return s && s->active && (s->nRolledHeight != 0) == rolled;
  });
  UnmapViewOfFile(b);
  return ok ? 0 : scn::Fail("\"%s\" is not %s", title, rolled ? "rolled up" : "unrolled");
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "expect-no-box" && argc == 3) return ExpectNoBox(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "expect-quitting") return ExpectQuitting();
  if (cmd == "expect-busy" && argc == 3) return ExpectBusy(std::atoi(argv[2]));
  if (cmd == "kill-process-of" && argc == 3)
    return KillProcessOf(reinterpret_cast<HWND>(UINT_PTR(std::strtoull(argv[2], nullptr, 0))));
  if (cmd == "roll-up-when-ending") return RollUpWhenEnding();
  if (cmd == "expect-rolled" && argc == 4) return ExpectRolled(argv[2], std::atoi(argv[3]) != 0);
  if (cmd == "expect-running") return ControlWindow() ? 0 : scn::Fail("no live control window");
  return scn::Fail("usage: see the head of scn_fault.cpp");
}
