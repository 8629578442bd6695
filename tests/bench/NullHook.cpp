// The baseline of the hook message benchmark: a hook library with the same
// exports as TrevixH.dll whose hook procedures only pass every message on.
#include <windows.h>

#include <type_traits>

#include "HookExports.h"

#define SHARED __attribute__((section(".shared"), shared))
HHOOK g_callWndRet SHARED = nullptr;
HHOOK g_getMsg SHARED = nullptr;
HHOOK g_debug SHARED = nullptr;

namespace {
HINSTANCE g_module;
char g_block[4];  // stands in for the shared block: never null
}  // namespace

extern "C" {

LRESULT WINAPI CallWndRetProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(g_callWndRet, code, wParam, lParam);
}

LRESULT WINAPI GetMsgProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(g_getMsg, code, wParam, lParam);
}

LRESULT WINAPI DebugProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(g_debug, code, wParam, lParam);
}

void* WINAPI InstallMsgHooks(void*, uint32_t) {
  if (!g_callWndRet) {
    g_callWndRet = SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, g_module, 0);
    g_getMsg = SetWindowsHookExA(WH_GETMESSAGE, GetMsgProc, g_module, 0);
  }
  return g_block;
}

void WINAPI ReleaseMsgHooks() {
  if (g_getMsg) UnhookWindowsHookEx(g_getMsg);
  if (g_callWndRet) UnhookWindowsHookEx(g_callWndRet);
  g_getMsg = g_callWndRet = nullptr;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

}  // extern "C"

static_assert(std::is_same<decltype(&InstallMsgHooks), trv::hookexports::InstallMsgHooksFn>::value &&
                  std::is_same<decltype(&ReleaseMsgHooks), trv::hookexports::ReleaseMsgHooksFn>::value,
              "the exports of TrevixH.dll");
