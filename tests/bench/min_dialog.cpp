// The baseline of the start-up benchmark: a minimal dialog program that
// shows one dialog from an in-memory template and ends when it is closed.
#include <windows.h>

namespace {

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
