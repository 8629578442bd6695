// Looks at a running control program for the fault scenarios, one command
// per run; exit code 0 when the check held.
//   expect-no-box <ms>        for ms milliseconds no dialog box of the control
//                             program's process other than its own window shows
//   expect-running            the block names a live control window
//   expect-quitting           the control program has begun to end (hwndControl 0)
//   expect-busy <n>           the block's busyCount reads n (within a few seconds)
//   kill-process-of <hwnd>    ends the window's process at once, as a crash would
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

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "expect-no-box" && argc == 3) return ExpectNoBox(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "expect-quitting") return ExpectQuitting();
  if (cmd == "expect-busy" && argc == 3) return ExpectBusy(std::atoi(argv[2]));
  if (cmd == "kill-process-of" && argc == 3)
    return KillProcessOf(reinterpret_cast<HWND>(UINT_PTR(std::strtoull(argv[2], nullptr, 0))));
  if (cmd == "expect-running") return ControlWindow() ? 0 : scn::Fail("no live control window");
  return scn::Fail("usage: see the head of scn_fault.cpp");
}
