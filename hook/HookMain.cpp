// TrevixH.dll: attach/detach and the exported entry points.
#include <windows.h>

#include "MenuItem.h"
#include "SharedBlock.h"

// Hook handles, shared by every copy of the library (12 bytes, in this order).
#define SHARED __attribute__((section(".shared"), shared))
HHOOK g_hookCallWndRet SHARED = nullptr;
HHOOK g_hookGetMsg SHARED = nullptr;
HHOOK g_hookDebug SHARED = nullptr;

extern "C" {

void* WINAPI InstallMsgHooks(HINSTANCE, DWORD) { return nullptr; }
void WINAPI ReleaseMsgHooks() {}
LRESULT WINAPI CallWndRetProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(g_hookCallWndRet, code, wParam, lParam);
}
LRESULT WINAPI GetMsgProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(g_hookGetMsg, code, wParam, lParam);
}
LRESULT WINAPI DebugProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(g_hookDebug, code, wParam, lParam);
}
int WINAPI VMH_AddMenuItem(BYTE* dest, const char* text, DWORD id, int isPopup, int isLast) {
  WCHAR wide[trv::kMenuTextUnits] = {0};
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, trv::kMenuTextUnits - 1);
  return trv::WriteMenuItem(dest, text, reinterpret_cast<const uint16_t*>(wide), id, isPopup != 0,
                            isLast != 0);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

}  // extern "C"
