// Driving a window of another program from a scenario or benchmark program:
// finding it, bringing it forward, keys through SendInput, and its slot in
// the shared block.
#pragma once
#include <windows.h>

#include <cstdlib>

#include "ScenarioLib.h"
#include "SharedBlock.h"
#include "hook_common.h"

namespace drive {

inline HWND ParseWindow(const char* s) { return reinterpret_cast<HWND>(std::strtoul(s, nullptr, 0)); }

inline HWND FindByTitleOrHandle(const char* arg) {
  if (arg[0] == '0' && arg[1] == 'x') return ParseWindow(arg);
  scn::WindowQuery q;
  q.title = arg;
  return scn::WaitForTopWindow(q, hk::kWaitMs);
}

inline trv::WindowSlot* SlotOf(trv::SharedBlock* b, HWND hwnd) { return trv::SlotAt(b, hk::PropertyOf(hwnd)); }

inline void SendKey(WORD vk) {
  INPUT in[2] = {};
  for (INPUT& i : in) {
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
  }
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

// Before a click on a button: the window's thread has finished what the last
// choice started (SendMessage returns only then), and the last press is older
// than the 100 ms within which a click does not reopen a menu.
inline int Settle(HWND window) {
  trv::SharedBlock* b = hk::OpenBlock();
  DWORD_PTR result;
  if (!b || !SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result))
    return scn::Fail("settle: the window does not answer");
  trv::WindowSlot* s = SlotOf(b, window);
  bool settled = hk::WaitFor([&] { return !s || s->dwPressTick == 0 || GetTickCount() - s->dwPressTick > 150; }, 2000);
  return settled ? 0 : scn::Fail("settle: the last press does not age");
}

// Brings the window forward, as a user does before working in it: without a
// window manager Wine does not activate a window that is clicked on its caption.
inline int Activate(HWND window) {
  if (!window) return scn::Fail("activate: no window");
  SetForegroundWindow(window);
  return hk::WaitFor([&] { return GetForegroundWindow() == window; }, 5000) ? 0 : scn::Fail("activate: not forward");
}

}  // namespace drive
