// What depends on the system's version, taken on its own: the NT 4 debug
// hook's choice of messages, the notification-icon record of the older
// shells, and the work area standing for the monitors where the monitor
// functions are missing.
#include <windows.h>

#include <cstddef>
#include <cstdio>

#include "SharedBlock.h"
#include "TrayIcon.h"
#include "WindowReopen_win.h"
#include "wtest.h"

namespace {

typedef LRESULT(WINAPI* HookProc)(int, WPARAM, LPARAM);

HookProc DebugProc() {
  static HMODULE library = LoadLibraryA("TrevixH.dll");  // C:\Trevalis, the current folder
  return library ? reinterpret_cast<HookProc>(reinterpret_cast<void*>(GetProcAddress(library, "DebugProc")))
                 : nullptr;
}

// 1: the call-window-return hook is kept from the message; 0: it gets it.
LRESULT AskDebugHook(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, WPARAM hook = WH_CALLWNDPROCRET) {
  CWPRETSTRUCT m = {};
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  DEBUGHOOKINFO info = {};
  info.lParam = reinterpret_cast<LPARAM>(&m);
  return DebugProc()(HC_ACTION, hook, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

// Every message the dispatcher acts on reaches it on NT 4 too; the rest is
// kept away, and other hooks' messages are not looked at.
WTEST(OlderSystems, DebugHookPassesWhatTheDispatcherUses) {
  WCHECK(DebugProc() != nullptr);
  if (!DebugProc()) return;
  struct Case {
    UINT message;
    WPARAM wParam;
    WPARAM lParam;  // as WPARAM: the requests send the same word in both
    LRESULT kept;
  };
  const Case cases[] = {
      {WM_DESTROY, 0, 0, 0},        {WM_SIZE, 0, 0, 0},
      {WM_SETTEXT, 0, 0, 0},        {WM_WINDOWPOSCHANGED, 0, 0, 0},
      {WM_NCPAINT, 0, 0, 0},        {WM_NCACTIVATE, 0, 0, 0},
      {WM_INITDIALOG, 0, 0, 0},     {WM_ACTIVATE, 0, 0, 0},
      {WM_SETICON, 0, 0, 0},        {WM_COMMAND, 0, 0, 0},
      {WM_SIZING, 0, 0, 0},         {WM_THEMECHANGED, 0, 0, 0},
      {WM_SYSCOLORCHANGE, 0, 0, 0}, {WM_DISPLAYCHANGE, 0, 0, 0},
      // The private requests of other processes: WM_NULL with wParam == lParam.
      {WM_NULL, trv::NAV_MAGIC, trv::NAV_MAGIC, 0},
      {WM_NULL, trv::UNROLL_MAGIC, trv::UNROLL_MAGIC, 0},
      {WM_NULL, 0, 0, 1},           {WM_NULL, trv::NAV_MAGIC, 0, 1},
      {WM_MOUSEMOVE, 0, 0, 1},      {WM_PAINT, 0, 0, 1},
      {WM_MOVE, 0, 0, 1},           {WM_TIMER, 0, 0, 1},
  };
  for (const Case& c : cases) {
    LRESULT got = AskDebugHook(c.message, c.wParam, static_cast<LPARAM>(c.lParam));
    if (got != c.kept) std::printf("  message 0x%x, wParam 0x%x\n", c.message, unsigned(c.wParam));
    WCHECK_EQ(got, c.kept);
  }
  WCHECK_EQ(AskDebugHook(WM_MOUSEMOVE, 0, 0, WH_GETMESSAGE), (LRESULT)0);
}

WTEST(OlderSystems, TrayRecordSizeFollowsTheShell) {
  const DWORD first = offsetof(NOTIFYICONDATAA, szTip) + 64;
  WCHECK_EQ(TrayRecordSize(4), first);
  // The version 5 record ends with dwInfoFlags, in the build's own layout:
  // a 64-bit shell knows it by its 64-bit size.
#if defined(_WIN64)
  const DWORD fifth = 504;
#else
  const DWORD fifth = 488;
  WCHECK_EQ(first, (DWORD)88);
#endif
  WCHECK_EQ(TrayRecordSize(5), fifth);
  WCHECK_EQ(TrayRecordSize(6), fifth);
}

// A window left where a larger screen was comes back inside the work area.
WTEST(OlderSystems, WorkAreaStandsForTheMonitors) {
  RECT area;
  WCHECK(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  HWND w = CreateWindowExA(0, "STATIC", "away", WS_POPUP, area.right + 3000, area.bottom + 2000, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  WCHECK(w != nullptr);
  KeepOnTheWorkArea(w);
  RECT r;
  GetWindowRect(w, &r);
  WCHECK(r.left >= area.left && r.right <= area.right);
  WCHECK(r.top >= area.top && r.bottom <= area.bottom);
  DestroyWindow(w);
}
