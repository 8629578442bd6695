// File dialogs that cannot size themselves, for the resize scenario:
//   scn_resize_fixture old <title>      Wine's old two-list Open dialog (no
//                                       OFN_EXPLORER, with a hook procedure)
//   scn_resize_fixture toolbar <title>  a dialog of ours with the standard
//                                       file dialog's control ids, a toolbar
//                                       1088 and an application's extra
//                                       template (a child "#32770")
//   scn_resize_fixture events <title> <items>
//                                       the toolbar dialog with a shell view
//                                       1121 of ours holding a list of <items>
//                                       items; what reaches them is written
//                                       into control 4000 (see ID_EVENTS)
// Each shows its dialog until it is cancelled. Exit code 0 then.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "FileDialogIds.h"
#include "ScenarioLib.h"

namespace {

using namespace trv::filedlg;  // the file dialog's control ids

// Control 4000's text: "details" for command 40964, "click<n>" for a column
// click on sub-item n, "size<n>" for a column width set on column n, and
// "end" once a posted kMsgMark has gone through the queue twice (so that
// what the hook posted while handling earlier messages came first).
constexpr int ID_EVENTS = 4000;
constexpr UINT kMsgMark = WM_APP + 1;
constexpr UINT kMsgMarkAgain = WM_APP + 2;
constexpr WPARAM kCmdDetailsView = 40964;

bool g_events = false;
int g_items = 0;
HWND g_eventText;
WNDPROC g_listProc;

void Record(const char* format, int n = 0) {
  char token[32];
  wsprintfA(token, format, n);
  char text[2048];
  GetWindowTextA(g_eventText, text, sizeof text);
  if (lstrlenA(text) + lstrlenA(token) + 2 >= static_cast<int>(sizeof text)) return;
  if (text[0]) lstrcatA(text, " ");
  lstrcatA(text, token);
  SetWindowTextA(g_eventText, text);
}

LRESULT CALLBACK ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == LVM_SETCOLUMNWIDTH) Record("size%d", static_cast<int>(wParam));
  return CallWindowProcA(g_listProc, list, msg, wParam, lParam);
}

LRESULT CALLBACK ViewProc(HWND view, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_COLUMNCLICK)
    Record("click%d", reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
  return DefWindowProcA(view, msg, wParam, lParam);
}

UINT_PTR CALLBACK OldStyleHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

int ShowOldStyle(const char* title) {
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = title;
  ofn.lpstrInitialDir = "C:\\";
  ofn.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  ofn.lpfnHook = OldStyleHook;
  GetOpenFileNameA(&ofn);
  DWORD error = CommDlgExtendedError();
  return error ? scn::Fail("GetOpenFileNameA failed, CommDlgExtendedError %lu", error) : 0;
}

// A dialog template without controls: the procedures create them, so that
// they exist when the dialog's WM_INITDIALOG has been handled.
struct EmptyTemplate {
  DLGTEMPLATE header;
  WORD menu, windowClass, title;
};

EmptyTemplate MakeTemplate(DWORD style, short cx, short cy) {
  EmptyTemplate t = {};
  t.header.style = style;
  t.header.cx = cx;
  t.header.cy = cy;
  return t;
}

HWND Control(HWND parent, const char* cls, const char* text, int id, DWORD style, int x, int y, int cx,
             int cy) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                         nullptr);
}

// Below-left of the name box (moves down) and right of the list (moves right).
INT_PTR CALLBACK ExtraTemplateProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  Control(dlg, "BUTTON", "Below", 3001, BS_PUSHBUTTON, 10, 300, 80, 22);
  Control(dlg, "BUTTON", "Beside", 3002, BS_PUSHBUTTON, 420, 60, 80, 22);
  return FALSE;
}

// A stand-in for the shell's view: a window of class "SHELLDLL_DefView" with a list view.
void CreateShellView(HWND dlg) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ViewProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "SHELLDLL_DefView";
  RegisterClassA(&wc);
  HWND view = Control(dlg, "SHELLDLL_DefView", "", kShellView, 0, 10, 40, 400, 200);
  HWND list = Control(view, "SysListView32", "", 1, LVS_LIST, 0, 0, 400, 200);
  for (int i = 0; i < 4; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 60;
    column.pszText = const_cast<char*>("Column");
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  for (int i = 0; i < g_items; ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>("item");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
  g_eventText = Control(dlg, "STATIC", "", ID_EVENTS, 0, 420, 40, 150, 200);
}

INT_PTR CALLBACK ToolbarDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
    EndDialog(dlg, 0);
    return TRUE;
  }
  if (msg == WM_COMMAND && wParam == kCmdDetailsView) Record("details");
  if (msg == kMsgMark) PostMessageA(dlg, kMsgMarkAgain, 0, 0);
  if (msg == kMsgMarkAgain) Record("end");
  if (msg != WM_INITDIALOG) return FALSE;
  static EmptyTemplate extra = MakeTemplate(WS_CHILD | WS_VISIBLE | DS_CONTROL, 340, 220);
  HWND tmpl = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &extra.header, dlg, ExtraTemplateProc, 0);
  SetWindowPos(tmpl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  Control(dlg, "STATIC", "Look in:", kLookInLabel, 0, 10, 12, 60, 20);
  Control(dlg, "COMBOBOX", "", kLookInCombo, CBS_DROPDOWNLIST, 80, 10, 200, 200);
  Control(dlg, "ToolbarWindow32", "", kToolbarArea, CCS_NORESIZE | CCS_NODIVIDER, 290, 8, 120, 26);
  Control(dlg, "LISTBOX", "", kFileList, 0, 10, 40, 400, 200);
  if (g_events)
    CreateShellView(dlg);
  else
    Control(dlg, "STATIC", "", kShellView, 0, 10, 40, 400, 200);
  Control(dlg, "STATIC", "File name:", kNameLabel, 0, 10, 252, 70, 20);
  Control(dlg, "EDIT", "", kNameEdit, WS_BORDER, 90, 250, 220, 22);
  Control(dlg, "STATIC", "Files of type:", kTypeLabel, 0, 10, 282, 70, 20);
  Control(dlg, "COMBOBOX", "", kTypeCombo, CBS_DROPDOWNLIST, 90, 280, 220, 200);
  Control(dlg, "BUTTON", "Open", IDOK, BS_DEFPUSHBUTTON, 330, 250, 80, 22);
  Control(dlg, "BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON, 330, 280, 80, 22);
  return TRUE;
}

int ShowToolbarDialog(const char* title) {
  LoadLibraryA("comctl32.dll");  // registers ToolbarWindow32
  struct {
    DLGTEMPLATE header;
    WORD menu, windowClass;
    WCHAR title[128];
  } t = {};
  t.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.header.cx = 290;
  t.header.cy = 210;
  MultiByteToWideChar(CP_ACP, 0, title, -1, t.title, 127);
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &t.header, nullptr, ToolbarDialogProc, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "old") == 0) return ShowOldStyle(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "toolbar") == 0) return ShowToolbarDialog(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "events") == 0) {
    g_events = true;
    g_items = std::atoi(argv[3]);
    return ShowToolbarDialog(argv[2]);
  }
  return scn::Fail("usage: scn_resize_fixture old|toolbar <title> | events <title> <items>");
}
