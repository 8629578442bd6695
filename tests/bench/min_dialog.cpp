// The baseline of the start-up benchmark: a minimal dialog program that
// shows one dialog from an in-memory template and ends when it is closed.
// Built twice: as it is, and with IMPORT_LIKE_TREVIX importing (not calling)
// the system libraries Trevix.exe imports, to show what loading them costs.
#include <windows.h>

#ifdef IMPORT_LIKE_TREVIX
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>
#include <winver.h>
#endif

namespace {

#ifdef IMPORT_LIKE_TREVIX
// Never called: one function of each library makes the loader bring it in.
void* volatile g_imports[] = {
    reinterpret_cast<void*>(&InitCommonControlsEx), reinterpret_cast<void*>(&OleInitialize),
    reinterpret_cast<void*>(&SysFreeString),        reinterpret_cast<void*>(&Shell_NotifyIconA),
    reinterpret_cast<void*>(&GetFileVersionInfoSizeA), reinterpret_cast<void*>(&RegOpenKeyExA),
};
#endif

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_CLOSE || (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
    EndDialog(hwnd, 0);
    return TRUE;
  }
  return FALSE;
}

// DLGTEMPLATE followed by empty menu and class, the title, no controls.
struct Template {
  DLGTEMPLATE header;
  WORD menu, windowClass;
  WCHAR title[32];
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  static Template t = {};
  t.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
  t.header.cx = 160;
  t.header.cy = 80;
  lstrcpyW(t.title, L"bench: minimal dialog");
  return int(DialogBoxIndirectParamA(instance, &t.header, nullptr, DialogProc, 0));
}
