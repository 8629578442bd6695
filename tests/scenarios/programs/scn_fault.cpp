// Looks at a running control program for the fault scenarios, one command
// per run; exit code 0 when the check held.
//   expect-no-box <ms>        for ms milliseconds no dialog box of the control
//                             program's process other than its own window shows
//   expect-running            the block names a live control window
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

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "expect-no-box" && argc == 3) return ExpectNoBox(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "expect-running") return ControlWindow() ? 0 : scn::Fail("no live control window");
  return scn::Fail("usage: see the head of scn_fault.cpp");
}
