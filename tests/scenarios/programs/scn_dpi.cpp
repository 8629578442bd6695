// Windows of the control program at the prefix's font size (LogPixels):
// the system metrics that size everything, and whether a window's controls
// all show whole and apart.
//   scn_dpi metrics                     prints DPI, caption, caption-button and icon sizes
//   scn_dpi expect-laid-out TITLE       every visible control of the window (and of its
//                                       child dialogs) lies inside its parent's client
//                                       area, and no two of them overlap; prints RECT x y w h
//   scn_dpi tab-strip                   prints the control window's first tab and page area
//   scn_dpi page-command ID             clicks button ID of the favourites page (posted)
//   scn_dpi close TITLE                 the dialog is cancelled
// Exit code 0 when the check held.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScenarioLib.h"

namespace {

constexpr DWORD kWaitMs = 15000;
constexpr int kTabs = 1043;
constexpr int kFavoritesTree = 1004;

int Metrics() {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  scn::Log("DPI %d caption %d size %dx%d frame %d smallicon %d icon %d", dpi, GetSystemMetrics(SM_CYCAPTION),
           GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE), GetSystemMetrics(SM_CYFRAME),
           GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CXICON));
  return 0;
}

std::string Describe(HWND w) {
  char text[64] = "";
  DWORD_PTR result;
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &result);
  return scn::ClassOf(w) + " " + std::to_string(GetDlgCtrlID(w)) + " \"" + text + "\"";
}

RECT ScreenRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

// A group box frames others; a dialog holds others: neither is a control that
// may not overlap.
bool IsLeafControl(HWND w) {
  std::string cls = scn::ClassOf(w);
  if (cls == "#32770") return false;
  if (cls == "Button" && (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) return false;
  return true;
}

int CheckChildren(HWND parent) {
  RECT client;
  GetClientRect(parent, &client);
  MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::vector<HWND> leaves;
  int failures = 0;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT r = ScreenRect(c);
    if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom) {
      scn::Log("  clipped: %s (%ld,%ld,%ld,%ld) in %s (%ld,%ld,%ld,%ld)", Describe(c).c_str(), r.left, r.top, r.right,
               r.bottom, Describe(parent).c_str(), client.left, client.top, client.right, client.bottom);
      ++failures;
    }
    if (IsLeafControl(c)) {
      for (HWND other : leaves) {
        RECT o = ScreenRect(other), both;
        if (IntersectRect(&both, &r, &o)) {
          scn::Log("  overlapping: %s and %s", Describe(c).c_str(), Describe(other).c_str());
          ++failures;
        }
      }
      leaves.push_back(c);
    }
    if (scn::ClassOf(c) == "#32770") failures += CheckChildren(c);
  }
  return failures;
}

// The row of tabs of the control window: the first tab's rectangle and the
// page area the tab control gives for its client area, in its own coordinates.
int TabStrip() {
  scn::WindowQuery q;
  q.className = "#32770";
  q.title = "Trevalis";
  q.visibleOnly = false;
  HWND control = scn::WaitForTopWindow(q, kWaitMs);
  HWND tabs = control ? GetDlgItem(control, kTabs) : nullptr;
  if (!tabs) return scn::Fail("no tab control");
  RECT item = {}, area = {};
  GetClientRect(tabs, &area);
  LRESULT result;
  if (!scn::SendWithRemoteBuffer(tabs, TCM_GETITEMRECT, 0, &item, sizeof item, 5000, &result) ||
      !scn::SendWithRemoteBuffer(tabs, TCM_ADJUSTRECT, FALSE, &area, sizeof area, 5000, &result))
    return scn::Fail("the tab control does not answer");
  scn::Log("TABS item %ld %ld %ld %ld area %ld %ld %ld %ld", item.left, item.top, item.right, item.bottom, area.left,
           area.top, area.right, area.bottom);
  return 0;
}

BOOL CALLBACK FindTree(HWND child, LPARAM out) {
  if (GetDlgCtrlID(child) != kFavoritesTree) return TRUE;
  *reinterpret_cast<HWND*>(out) = child;
  return FALSE;
}

// A button of the favourites page (the tree's parent) clicked: posted, so
// that a dialog it opens can be looked at.
int PageCommand(int id) {
  scn::WindowQuery q;
  q.className = "#32770";
  q.title = "Trevalis";
  HWND control = scn::WaitForTopWindow(q, kWaitMs);
  HWND tree = nullptr;
  if (control) EnumChildWindows(control, FindTree, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return scn::Fail("no favourites page");
  HWND page = GetParent(tree);
  PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  return 0;
}

int Close(const char* title) {
  scn::WindowQuery q;
  q.title = title;
  HWND w = scn::WaitForTopWindow(q, kWaitMs);
  if (!w) return scn::Fail("no window \"%s\"", title);
  PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
  return scn::WaitForWindowGone(w, kWaitMs) ? 0 : scn::Fail("\"%s\" stayed", title);
}

int ExpectLaidOut(const char* title) {
  scn::WindowQuery q;
  q.title = title;
  HWND w = scn::WaitForTopWindow(q, kWaitMs);
  if (!w) return scn::Fail("no window \"%s\"", title);
  RECT r = ScreenRect(w);
  std::printf("RECT %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  std::fflush(stdout);
  int failures = CheckChildren(w);
  return failures ? scn::Fail("%d controls of \"%s\" are clipped or overlap", failures, title) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "metrics" && argc == 2) return Metrics();
  if (cmd == "expect-laid-out" && argc == 3) return ExpectLaidOut(argv[2]);
  if (cmd == "tab-strip" && argc == 2) return TabStrip();
  if (cmd == "page-command" && argc == 3) return PageCommand(std::atoi(argv[2]));
  if (cmd == "close" && argc == 3) return Close(argv[2]);
  return scn::Fail("usage: see the head of scn_dpi.cpp");
}
