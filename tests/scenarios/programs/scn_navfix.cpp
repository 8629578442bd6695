// Fixture windows for the navigation into file boxes of the kinds Wine has no
// program for, each built from the class names and control ids the hook
// library recognises. Each window notes what reached it in a hidden static
// control (id 999) that a checker reads: "ok:<box>|<second box>" when OK was
// pressed, "go:<box>" for the 5013 dialog's button, "enter:<box>" for an
// Enter key in the box. Runs until every window is closed.
//   scn_navfix [pump]
//     nav:std      standard file dialog controls, both name boxes (1148, 1152) empty
//     nav:std2     the same with "old.txt" in the second box only
//     nav:5013     a dialog with controls 5020, 5013, 5015, 4101
//     nav:tfile    a TfFileDlg window with a TdxSavedComboBox holding edit 1001
//     nav:corel    a Corel/WordPerfect box: inner dialog, combo box, AfxOleControl42
//     nav:winrar   a WinRarWindow with the address box 16 inside control 15
// With `pump` only one window, nav:pump: the standard dialog whose OK adds
// "ok:<box>|<second box>" to its note, then, still enabled, handles messages
// for two seconds, as a dialog does that waits for something, then adds
// "end"; its command 1000 shows a message box of its own.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "FileDialogIds.h"

namespace {

using namespace trv::filedlg;  // the file dialog's control ids

constexpr int ID_NOTE = 999;
constexpr DWORD kPumpMs = 2000;
constexpr int ID_SHOW_BOX = 1000;
int g_open;
HWND g_pumping;  // the nav:pump dialog
WNDPROC g_editProc;

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

void Note(HWND window, const char* what, HWND box, HWND second = nullptr) {
  char text[300] = "", more[300] = "", note[620];
  if (box) GetWindowTextA(box, text, sizeof text);
  if (second) GetWindowTextA(second, more, sizeof more);
  std::snprintf(note, sizeof note, second ? "%s:%s|%s" : "%s:%s", what, text, more);
  SetDlgItemTextA(GetAncestor(window, GA_ROOT), ID_NOTE, note);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && --g_open == 0) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void AddToNote(HWND hwnd, const char* text) {
  char note[1300] = "";
  GetDlgItemTextA(hwnd, ID_NOTE, note, sizeof note);
  if (std::strlen(note) + std::strlen(text) + 2 > sizeof note) return;
  if (note[0]) std::strcat(note, " ");
  std::strcat(note, text);
  SetDlgItemTextA(hwnd, ID_NOTE, note);
}

// Adds what its OK saw to the note, takes messages (sent ones too) for a
// while, then adds "end".
void OkAndPump(HWND hwnd) {
  char box[300] = "", second[300] = "", seen[620];
  GetDlgItemTextA(hwnd, kNameCombo, box, sizeof box);
  GetDlgItemTextA(hwnd, kNameEdit, second, sizeof second);
  std::snprintf(seen, sizeof seen, "ok:%s|%s", box, second);
  AddToNote(hwnd, seen);
  DWORD start = GetTickCount();
  while (GetTickCount() - start < kPumpMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {  // the main loop's to see
        PostQuitMessage(int(m.wParam));
        return;
      }
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  AddToNote(hwnd, "end");
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wParam) == IDOK && hwnd == g_pumping) {
    OkAndPump(hwnd);
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == ID_SHOW_BOX) {
    MessageBoxA(hwnd, "Busy", "nav:box", MB_OK);
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
    if (HWND combo = FindWindowExA(hwnd, nullptr, "ComboBox", nullptr))
      Note(hwnd, "ok", combo);  // the Corel box's inner dialog
    else
      Note(hwnd, "ok", GetDlgItem(hwnd, kNameCombo), GetDlgItem(hwnd, kNameEdit));
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == 5015) {
    Note(hwnd, "go", GetDlgItem(hwnd, 5013));
    return TRUE;
  }
  if (msg == WM_CLOSE || (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
    DestroyWindow(hwnd);
    return TRUE;
  }
  if (msg == WM_DESTROY && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && --g_open == 0) PostQuitMessage(0);
  return FALSE;
}

// Enter in a box: a character from TfFileDlg's navigation, a key from WinRAR's.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if ((msg == WM_CHAR && wParam == '\r') || (msg == WM_KEYDOWN && wParam == VK_RETURN)) {
    Note(hwnd, "enter", hwnd);
    return 0;
  }
  return CallWindowProcA(g_editProc, hwnd, msg, wParam, lParam);
}

void Register(const char* cls) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = Instance();
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
}

HWND Child(HWND parent, const char* cls, int id, const char* text = "", DWORD style = WS_VISIBLE) {
  return CreateWindowExA(0, cls, text, WS_CHILD | style, 10 + (id % 5) * 50, 10 + (id % 4) * 26, 140, 22, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
}

// Hidden until its children exist: the library looks at a window once, when it first shows.
HWND Top(const char* cls, const char* title, int slot) {
  HWND w = CreateWindowExA(0, cls, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 10 + (slot % 3) * 340,
                           10 + (slot / 3) * 220, 330, 200, nullptr, nullptr, Instance(), nullptr);
  if (!std::strcmp(cls, "#32770")) SetWindowLongPtrA(w, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(DialogProc));
  Child(w, "Static", ID_NOTE, "", 0);
  ++g_open;
  return w;
}

void Subclass(HWND edit) {
  g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
}

HWND StandardDialog(const char* title, int slot, const char* second) {
  HWND w = Top("#32770", title, slot);
  for (int id : {kNameLabel, kTypeCombo, kTypeLabel, kLookInCombo, kLookInLabel}) Child(w, "Static", id);
  Child(w, "Edit", kNameCombo);
  Child(w, "Edit", kNameEdit, second);
  Child(w, "Button", IDOK, "OK");
  return w;
}

HWND Dialog5013(int slot) {
  HWND w = Top("#32770", "nav:5013", slot);
  Child(w, "Static", 5020);
  Child(w, "Edit", 5013);
  Child(w, "Button", 5015, "Go");
  Child(w, "Static", 4101);
  return w;
}

HWND TfFileDialog(int slot) {
  HWND w = Top("TfFileDlg", "nav:tfile", slot);
  Subclass(Child(Child(w, "TdxSavedComboBox", 8), "Edit", 1001));
  return w;
}

HWND CorelBox(int slot) {
  HWND w = Top("#32770", "nav:corel", slot);
  HWND inner = CreateWindowExA(0, "#32770", "", WS_CHILD | WS_VISIBLE, 0, 40, 320, 120, w, nullptr, Instance(),
                               nullptr);
  SetWindowLongPtrA(inner, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(DialogProc));
  Child(inner, "ComboBox", 1300, "", WS_VISIBLE | CBS_DROPDOWN);
  Child(inner, "AfxOleControl42", 1301);
  return w;
}

HWND WinRar(int slot) {
  HWND w = Top("WinRarWindow", "nav:winrar", slot);
  Subclass(Child(Child(w, "TrvNavPanel", 15), "Edit", 16));
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* cls : {"TfFileDlg", "TdxSavedComboBox", "WinRarWindow", "TrvNavPanel", "AfxOleControl42"})
    Register(cls);
  if (argc > 1 && !std::strcmp(argv[1], "pump")) {
    g_pumping = StandardDialog("nav:pump", 0, "");
    ShowWindow(g_pumping, SW_SHOWNOACTIVATE);
  } else {
    HWND windows[] = {StandardDialog("nav:std", 0, ""), StandardDialog("nav:std2", 1, "old.txt"), Dialog5013(2),
                      TfFileDialog(3), CorelBox(4), WinRar(5)};
    for (HWND w : windows) ShowWindow(w, SW_SHOWNOACTIVATE);
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
