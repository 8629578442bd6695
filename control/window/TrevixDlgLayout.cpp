// The control window's layout: the size grip, the least size that shows the
// largest page whole, and where the tabs, pages, buttons and status line go.
#include "TrevixDlg.h"

#include <commctrl.h>

#include <algorithm>

#include "HeaderDlg.h"
#include "dialogs/TrevixDlg_ids.h"

using framework::ChildRect;
using framework::Width;
using framework::Height;

bool CTrevixDlg::InSizeGrip(LPARAM screenPoint) const {
  POINT pt = {(short)LOWORD(screenPoint), (short)HIWORD(screenPoint)};
  ScreenToClient(hwnd(), &pt);
  RECT client;
  GetClientRect(hwnd(), &client);
  return pt.x >= client.right - 16 && pt.x < client.right && pt.y >= client.bottom - 16 &&
         pt.y < client.bottom;
}

// The background is erased through WM_ERASEBKGND; the children paint themselves.
void CTrevixDlg::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  RECT client;
  GetClientRect(hwnd(), &client);
  if (IsIconic(hwnd())) {
    DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON)) / 2,
             (client.bottom - GetSystemMetrics(SM_CYICON)) / 2, icon_);
  } else {
    // The size grip: four diagonal pairs, two shadow pixels and one highlight.
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, shadow);
    int right = client.right, bottom = client.bottom;
    for (int pair = 0; pair < 4; ++pair) {
      int d = 4 + 4 * pair;
      for (int line = 0; line < 3; ++line) {
        SelectObject(dc, line < 2 ? shadow : highlight);
        MoveToEx(dc, right - d + line, bottom, nullptr);
        LineTo(dc, right, bottom - d + line);
      }
    }
    SelectObject(dc, old);
    DeleteObject(shadow);
    DeleteObject(highlight);
  }
  EndPaint(hwnd(), &ps);
}

// The buttons give a minimum; the largest page gives another, which grows
// with the font size: at the smaller of the two a page would be cut off.
void CTrevixDlg::EnforceMinimumSize(WINDOWPOS* pos) {
  HWND exitButton = Item(IDC_EXIT_BUTTON);
  if (!exitButton || (pos->flags & SWP_NOSIZE)) return;
  RECT button = ChildRect(hwnd(), exitButton);
  RECT tabs = ChildRect(hwnd(), Item(IDC_PAGE_TABS));
  bool headerShown = HeaderShown();
  int minWidth = 6 * Width(button);
  if (headerShown) minWidth += Width(ChildRect(hwnd(), header_->hwnd())) + 3;
  int minHeight = tabs.top + 16 * Height(button) + 8;

  // Client size at which Lay gives every page its made size, plus the frame.
  RECT window, client;
  GetWindowRect(hwnd(), &window);
  GetClientRect(hwnd(), &client);
  int frameX = Width(window) - client.right, frameY = Height(window) - client.bottom;
  int left = !headerShown ? 2 : headerWidth_ >= 0 ? headerWidth_ : (int)tabs.left;
  int rowHeight = Height(ChildRect(hwnd(), Item(IDC_HIDE_BUTTON)));
  int statusHeight = Height(ChildRect(hwnd(), Item(IDC_STATUS_LINE)));
  int pagesWidth = left + 6 + largestPage_.cx + frameX;
  int pagesHeight = tabs.top + PageTopOffset() + largestPage_.cy + 6 + rowHeight + statusHeight + frameY;
  minWidth = std::max(minWidth, pagesWidth);
  minHeight = std::max(minHeight, pagesHeight);

  if (pos->cx < minWidth) pos->cx = minWidth;
  if (pos->cy < minHeight) pos->cy = minHeight;
}

// Pages start below the row of tabs, whose height follows the font size:
// the tab control's own page area, 22 pixels down at 96 DPI.
int CTrevixDlg::PageTopOffset() const {
  RECT area;
  GetClientRect(Item(IDC_PAGE_TABS), &area);
  TabCtrl_AdjustRect(Item(IDC_PAGE_TABS), FALSE, &area);
  return std::max(22, (int)area.top);
}

void CTrevixDlg::Lay() {
  HWND exitButton = Item(IDC_EXIT_BUTTON);
  if (!exitButton) return;
  HWND tabs = Item(IDC_PAGE_TABS);
  HWND status = Item(IDC_STATUS_LINE);
  RECT client;
  GetClientRect(hwnd(), &client);
  RECT tabRect = ChildRect(hwnd(), tabs);

  bool headerShown = HeaderShown();
  int left = headerShown ? headerWidth_ : 2;
  int right = client.right - 2;

  RECT statusRect = ChildRect(hwnd(), status);
  int statusHeight = Height(statusRect);
  int statusTop = client.bottom - statusHeight;
  MoveWindow(status, left, statusTop, client.right - 18 - left, statusHeight, FALSE);

  RECT hideRect = ChildRect(hwnd(), Item(IDC_HIDE_BUTTON));
  int step = Width(hideRect) + 3;
  int rowTop = statusTop - 2 - Height(hideRect);
  const int rightToLeft[] = {IDC_HIDE_BUTTON, IDC_ABOUT_BUTTON, IDC_HELP_BUTTON};
  for (int i = 0; i < 3; ++i) {
    HWND button = Item(rightToLeft[i]);
    RECT r = ChildRect(hwnd(), button);
    MoveWindow(button, right - Width(hideRect) - i * step, rowTop, Width(r), Height(r), FALSE);
  }
  HWND toggle = Item(IDC_HEADER_TOGGLE);
  RECT toggleRect = ChildRect(hwnd(), toggle);
  MoveWindow(toggle, left, rowTop, Width(toggleRect), Height(toggleRect), FALSE);
  RECT exitRect = ChildRect(hwnd(), exitButton);
  MoveWindow(exitButton, left + Width(toggleRect) + 3, rowTop, Width(exitRect), Height(exitRect),
             FALSE);

  int tabBottom = rowTop - 2;
  if (headerShown) {
    SetWindowPos(header_->hwnd(), HWND_BOTTOM, 2, 3, headerWidth_ - 6, tabBottom - 3,
                 SWP_NOACTIVATE);
  }
  MoveWindow(tabs, left, tabRect.top, right - left, tabBottom - tabRect.top, FALSE);
  int pageTop = tabRect.top + PageTopOffset();
  for (auto& page : pages_)
    MoveWindow(page->hwnd(), left + 2, pageTop, right - left - 4, tabBottom - 2 - pageTop, FALSE);
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
