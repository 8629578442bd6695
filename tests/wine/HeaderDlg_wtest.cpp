// The header panel as the Wine test bed shows it (no HTML engine installed):
// the page as plain text, from "info\info.htm" of the program folder when
// there is one, else from the resource library's built-in page; the hide
// button asks the control window to toggle the panel; the text follows the
// panel's size.
#include <windows.h>
#include <ole2.h>

#include <string>

#include "DialogDriver.h"
#include "HeaderDlg.h"
#include "ScratchFolder.h"
#include "dialogs/HeaderDlg_ids.h"
#include "dialogs/TrevixDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

namespace {

// Puts a header panel into a real top-level window, gives it a program folder and reads the title
// and text controls back. Panel fixes the order: host window first, then CreateHeaderPanel, then
// LoadPage. Requests to hide the panel reach HostProc as WM_COMMAND and are counted here. The
// counter is shared by the whole run, so a test resets it before use and pumps messages until the
// expected count arrives.
int g_toggles = 0;

// The whole wParam is compared, so a command counts only when its high word, the notification
// code, is 0.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && wParam == IDC_HEADER_TOGGLE) ++g_toggles;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A stand-in for the control window: a top-level window the panel lives in.
struct Host {
  HWND hwnd = nullptr;
  Host() {
    static bool registered = false;
    // The window class, OLE and the resource module are set up once, by the first Host; later ones
    // only create a window.
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = HostProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "HeaderHost";
      wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
      RegisterClassA(&wc);
      registered = true;
      OleInitialize(nullptr);
      framework::SetResourceModule(wtest::UseTrvRes());
    }
    // Visible from the start, because IsWindowVisible reports false for a panel whose parent is
    // hidden.
    hwnd = CreateWindowExA(0, "HeaderHost", "Header host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN |
                           WS_VISIBLE, 10, 10, 500, 420, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
  }
  ~Host() { DestroyWindow(hwnd); }
};

struct Panel {
  // Declared before dlg, so the window exists when the panel is created and is destroyed only
  // after the panel object.
  Host host;
  std::unique_ptr<HeaderDlg> dlg;
  explicit Panel(const std::string& programFolder) {
    // A null result is recorded as a failure, and the tests then return early instead of using
    // dlg.
    dlg = CreateHeaderPanel(host.hwnd, programFolder);
    WCHECK(dlg != nullptr);
    if (dlg) dlg->LoadPage();
  }
  HWND hwnd() const { return dlg ? dlg->hwnd() : nullptr; }
  std::string Title() const { return wtest::ItemText(hwnd(), IDC_HEADER_TITLE); }
  std::string Text() const { return wtest::ItemText(hwnd(), IDC_HEADER_TEXT); }
};

void Pump(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  MSG msg;
  // The signed difference keeps the wait correct when the tick count wraps: with end at 5 and the
  // clock at 0xFFFFFFF0 it is -21, so the loop goes on.
  while ((LONG)(GetTickCount() - end) < 0) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

WTEST(Header, BuiltInPageWithoutAnInfoFolder) {
  wtest::ScratchFolder folder("header");
  Panel panel(folder.Root() + "\\");
  if (!panel.dlg) return;
  WCHECK(!panel.dlg->ShowsHtml());
  WCHECK(panel.dlg->InstalledPage().empty());
  WCHECK(IsWindowVisible(panel.hwnd()));
  WCHECK(IsWindowVisible(GetDlgItem(panel.hwnd(), IDC_HEADER_TEXT)));
  WCHECK_STR(panel.Title().c_str(), "Trevalis");
  WCHECK(Contains(panel.Text(), "Quicker file dialogs in every program."));
  WCHECK(Contains(panel.Text(), "- Favourites (folder with a heart)"));
  // The page's buttons are not text.
  WCHECK(!Contains(panel.Text(), "Hide this panel"));
  // At (4, 4) of the control window, below its other children.
  RECT r;
  GetWindowRect(panel.hwnd(), &r);
  // A RECT is passed as two points, which converts both corners from screen to client coordinates.
  MapWindowPoints(nullptr, panel.host.hwnd, (POINT*)&r, 2);
  WCHECK_EQ(r.left, 4);
  WCHECK_EQ(r.top, 4);
}

WTEST(Header, InstalledPageFromTheInfoFolder) {
  wtest::ScratchFolder folder("header");
  folder.MakeFolder("info");
  // The heading becomes the title with its entity decoded, the line break becomes CR LF, and the
  // title element's "x" appears in neither control.
  std::string page = folder.MakeFile("info\\info.htm",
                                     "<html><head><title>x</title></head><body><h1>Local &amp; "
                                     "new</h1><p>Installed<br>page</p></body></html>");
  Panel panel(folder.Root() + "\\");
  if (!panel.dlg) return;
  WCHECK_STR(panel.dlg->InstalledPage().c_str(), page.c_str());
  WCHECK_STR(panel.Title().c_str(), "Local & new");
  WCHECK_STR(panel.Text().c_str(), "Installed\r\npage");
}

WTEST(Header, AFolderNamedLikeThePageIsNotAPage) {
  wtest::ScratchFolder folder("header");
  folder.MakeFolder("info");
  // The path exists but is a directory, so a check for mere existence would wrongly accept it.
  folder.MakeFolder("info\\info.htm");
  Panel panel(folder.Root() + "\\");
  if (!panel.dlg) return;
  WCHECK(panel.dlg->InstalledPage().empty());
  WCHECK_STR(panel.Title().c_str(), "Trevalis");
}

WTEST(Header, ThePageThatShipsWithTheProgram) {
  // Uses a fixed folder instead of a scratch one, so the program's page must already be in place
  // there.
  Panel panel("C:\\Trevalis\\");
  if (!panel.dlg) return;
  WCHECK_STR(panel.dlg->InstalledPage().c_str(), "C:\\Trevalis\\info\\info.htm");
  WCHECK_STR(panel.Title().c_str(), "Trevalis");
  WCHECK(Contains(panel.Text(), "Getting started"));
  WCHECK(Contains(panel.Text(), "1. Open any program's File > Open dialog"));
}

WTEST(Header, HideButtonTogglesThroughTheControlWindow) {
  wtest::ScratchFolder folder("header");
  Panel panel(folder.Root() + "\\");
  if (!panel.dlg) return;
  g_toggles = 0;
  wtest::Click(panel.hwnd(), IDC_HEADER_HIDE);
  // Waits at most about two seconds (100 rounds of 20 ms) and stops as soon as the click is
  // counted.
  for (int i = 0; i < 100 && g_toggles == 0; ++i) Pump(20);
  WCHECK_EQ(g_toggles, 1);
  // The page's own buttons arrive as OK and Cancel.
  PostMessageA(panel.hwnd(), WM_COMMAND, IDOK, 0);
  PostMessageA(panel.hwnd(), WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 100 && g_toggles < 3; ++i) Pump(20);
  // One from the hide button plus one each for OK and Cancel.
  WCHECK_EQ(g_toggles, 3);
  // A hidden panel asks for nothing.
  ShowWindow(panel.hwnd(), SW_HIDE);
  wtest::Click(panel.hwnd(), IDC_HEADER_HIDE);
  // Nothing is expected, so there is no count to wait for; the full time must pass before the
  // check means anything.
  Pump(200);
  WCHECK_EQ(g_toggles, 3);
}

WTEST(Header, PlainTextFollowsThePanelSize) {
  wtest::ScratchFolder folder("header");
  Panel panel(folder.Root() + "\\");
  if (!panel.dlg) return;
  HWND text = GetDlgItem(panel.hwnd(), IDC_HEADER_TEXT);
  HWND hide = GetDlgItem(panel.hwnd(), IDC_HEADER_HIDE);
  // Two widths, so a layout that stays fixed at one size cannot pass both rounds.
  for (int width : {140, 260}) {
    SetWindowPos(panel.hwnd(), nullptr, 0, 0, width, 380, SWP_NOMOVE | SWP_NOZORDER);
    RECT client, t, h;
    GetClientRect(panel.hwnd(), &client);
    GetWindowRect(text, &t);
    GetWindowRect(hide, &h);
    MapWindowPoints(nullptr, panel.hwnd(), (POINT*)&t, 2);
    MapWindowPoints(nullptr, panel.hwnd(), (POINT*)&h, 2);
    // The text keeps a margin on both sides and still fills more than half of the client width.
    WCHECK(t.left > 0 && t.right < client.right && t.right - t.left > client.right / 2);
    // The button stays near the bottom edge: in a client area 380 high, its bottom must lie from
    // 361 to 379.
    WCHECK(h.bottom < client.bottom && h.bottom > client.bottom - 20);
    // Equality is allowed because a RECT's bottom edge is exclusive, so the two may touch without
    // overlapping.
    WCHECK(t.bottom <= h.top);
  }
}
