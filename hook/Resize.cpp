// Enlarging file dialogs when they open, and switching their file list to the
// details view. Runs on the dialog's thread after the dialog procedure has
// handled the message; the only writes are the slot's flags and the
// per-process firstSizableResize.
#include "Hook.h"

#include <commctrl.h>

#include <cstring>

#include "FileDialogIds.h"
#include "ResizeMath.h"

using trv::WindowSlot;

namespace {

// SWP_HIDEWINDOW makes each SetDialogRect hide the dialog as well, so the controls are moved while
// it is not on screen.
constexpr UINT kDialogFlags = SWP_NOZORDER | SWP_FRAMECHANGED | SWP_HIDEWINDOW;
constexpr UINT kMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kSizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kMoveSizeFlags = SWP_NOZORDER | SWP_NOACTIVATE;
// SWP_NOZORDER is left out on purpose, as LayoutTemplate also sends the template to the bottom of
// the z-order. SWP_NOSENDCHANGING keeps the template from altering the new size through
// WM_WINDOWPOSCHANGING.
constexpr UINT kTemplateFlags = SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS |
                                SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
static_assert(kDialogFlags == 0xA4 && kMoveFlags == 0x15 && kSizeFlags == 0x16 &&
                  kMoveSizeFlags == 0x14 && kTemplateFlags == 0x71A,
              "SetWindowPos flag sets");

// The standard file dialog's control ids (kShellView and the like), and a
// few more this file alone uses.
using namespace trv::filedlg;
constexpr int ID_OK = 1;
constexpr int ID_UNNAMED = 0xFFFF;
constexpr int ID_COREL_MORE = 2057;
constexpr WPARAM CMD_NO_COLUMN_SIZING = 40962;
constexpr WPARAM CMD_DETAILS_VIEW = 40964;
constexpr int kAutoSizedColumns = 4;
constexpr int kHeaderTextLen = 80;
constexpr int kCorelExtraHeight = 120;

// 1 until the first self-sizing dialog of this process has been scaled.
int firstSizableResize = 1;

bool IsFileDialogSlot(const WindowSlot* slot) {
  return slot && slot->active &&
         (slot->iClass == trv::KIND_FILEDLG || slot->iClass == trv::KIND_COREL);
}

bool HasChildOfClass(HWND parent, const char* cls) {
  return parent && FindWindowExA(parent, nullptr, cls, nullptr);
}

bool ClassIsExactly(HWND window, const char* cls) {
  char name[64] = {0};
  return GetClassNameA(window, name, sizeof name) && strcmp(name, cls) == 0;
}

// A control's rectangle in the client coordinates of the dialog.
RECT RectIn(HWND dlg, HWND control) {
  // MapWindowPoints takes the rectangle as two points, hence the count of 2, and a null source
  // window means screen coordinates. The result can go straight to SetWindowPos for a direct child
  // of the dialog.
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void MoveTo(HWND w, int x, int y) { SetWindowPos(w, nullptr, x, y, 0, 0, kMoveFlags); }
void SizeTo(HWND w, int cx, int cy) { SetWindowPos(w, nullptr, 0, 0, cx, cy, kSizeFlags); }
void Place(HWND w, int x, int y, int cx, int cy) {
  SetWindowPos(w, nullptr, x, y, cx, cy, kMoveSizeFlags);
}

void SetDialogRect(HWND dlg, int left, int top, int right, int bottom) {
  SetWindowPos(dlg, nullptr, left, top, right - left, bottom - top, kDialogFlags);
}

SIZE ClientSize(HWND w) {
  // If the call fails the size stays zero. A client rectangle starts at 0,0, so right and bottom
  // are the width and height.
  RECT c = {0, 0, 0, 0};
  GetClientRect(w, &c);
  return SIZE{c.right, c.bottom};
}

// Template ids are 16 bits: an unnamed control reads 0xFFFF or -1.
int ControlId(HWND w) { return GetDlgCtrlID(w) & 0xFFFF; }

bool IsOneOf(int id, const int* ids, int count) {
  for (int i = 0; i < count; ++i)
    if (ids[i] == id) return true;
  return false;
}

// A dialog that cannot size itself and carries tabs or a places bar is left alone.
bool KeepsItsSize(HWND dlg, HWND tmpl) {
  // tmpl may be null; HasChildOfClass answers false for it.
  if (HasChildOfClass(dlg, "SysTabControl32") || HasChildOfClass(tmpl, "SysTabControl32"))
    return true;
  HWND places = GetDlgItem(dlg, kPlacesBar);
  return places && ClassIsExactly(places, "ToolbarWindow32");
}

// The toolbar found here also picks the layout: ResizeFileDialog uses Layout4 when there is one.
// Toolbars with other ids are passed over, and the search goes on behind them.
HWND FindDialogToolbar(HWND dlg) {
  HWND tb = nullptr;
  while ((tb = FindWindowExA(dlg, tb, "ToolbarWindow32", nullptr)) != nullptr) {
    int id = GetDlgCtrlID(tb);
    if (id == kToolbarArea || id == ID_OK) return tb;
  }
  return nullptr;
}

// w1 and h1 are the new client size, dx and dy what was gained. A client area that went from
// 400x260 to 600x400 gives 600, 400, 200, 140.
struct Growth {
  int w1, h1, dx, dy;
};

// Call this after the dialog is resized: it measures the size really reached, which can differ
// from the one asked for.
Growth GrowthSince(HWND dlg, SIZE before) {
  SIZE now = ClientSize(dlg);
  return Growth{now.cx, now.cy, now.cx - before.cx, now.cy - before.cy};
}

// Children of an application's extra template follow the part of the dialog they sit beside.
void LayoutTemplate(HWND dlg, HWND tmpl, const Growth& g, int belowName, int listRight,
                    bool corel) {
  RECT t = RectIn(dlg, tmpl);
  // The template's origin in the dialog. Children are measured in dialog coordinates but placed in
  // the template's own, so p is subtracted from each new position.
  POINT p = {t.left, t.top};
  if (!GetWindow(tmpl, GW_CHILD)) return;

  int extra = 0;
  if (corel) {
    char caption[128] = {0};
    // The caption is read before any command is posted, so it shows the button as it was on
    // opening. The command goes out once, or twice when the caption contains "<<".
    if (HWND more = GetDlgItem(tmpl, ID_COREL_MORE)) GetWindowTextA(more, caption, sizeof caption);
    PostMessageA(tmpl, WM_COMMAND, ID_COREL_MORE, 0);
    if (strstr(caption, "<<")) PostMessageA(tmpl, WM_COMMAND, ID_COREL_MORE, 0);
    extra = kCorelExtraHeight;
  }
  // The template keeps its origin and is stretched to the right and bottom edges of the dialog's
  // client area, with the extra height added for Corel.
  SetWindowPos(tmpl, HWND_BOTTOM, 0, 0, g.w1 - p.x, g.h1 - p.y + extra, kTemplateFlags);

  for (HWND c = GetWindow(tmpl, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r = RectIn(dlg, c);
    // A child below the name controls, or one left of the list's right edge, moves down by dy; a
    // child beside the list moves right by dx. With dx 200, dy 140, belowName 300 and listRight
    // 400, a child at (10, 320) goes to (10, 460) and one at (420, 50) to (620, 50). Without a
    // shell view listRight is 0 and all children move down.
    if ((belowName != 0 && r.top > belowName) || listRight == 0 || r.left < listRight)
      MoveTo(c, r.left - p.x, r.top + g.dy - p.y);
    else
      MoveTo(c, r.left + g.dx - p.x, r.top - p.y);
    InvalidateRect(c, nullptr, TRUE);
  }
}

// Explorer-style dialog that cannot lay itself out.
void Layout4(HWND dlg, HWND toolbar, HWND tmpl, const trv::Rect32& n, SIZE before, bool corel) {
  SetDialogRect(dlg, n.left, n.top, n.right, n.bottom);
  // The rectangle really reached is noted here, to be set again once the template has been laid
  // out.
  RECT w4;
  GetWindowRect(dlg, &w4);
  Growth g = GrowthSince(dlg, before);
  // The large starting values lie beyond any control, so when an anchor control is missing nothing
  // is moved on its account. The anchors keep the old positions, and the controls still to be
  // moved are compared with those.
  int xSplit = 100000, yList = 100000, belowName = 0, listRight = 0;

  RECT r = RectIn(dlg, toolbar);
  MoveTo(toolbar, r.left + g.dx, r.top);
  if (HWND lookIn = GetDlgItem(dlg, kLookInCombo)) {
    r = RectIn(dlg, lookIn);
    xSplit = r.right;
    SizeTo(lookIn, Width(r) + g.dx, Height(r));
  }
  HWND name = GetDlgItem(dlg, kNameEdit);
  if (!name) name = GetDlgItem(dlg, kNameCombo);
  if (name) {
    r = RectIn(dlg, name);
    // The split is the smaller right edge of the look-in and name boxes, so a button beside either
    // of them counts as being to its right.
    if (r.right < xSplit) xSplit = r.right;
    belowName = r.bottom;
    Place(name, r.left, r.top + g.dy, Width(r) + g.dx, Height(r));
  }
  if (HWND type = GetDlgItem(dlg, kTypeCombo)) {
    r = RectIn(dlg, type);
    // The type box normally sits under the name box, so its bottom replaces the name's as the line
    // below which template children move down.
    belowName = r.bottom;
    Place(type, r.left, r.top + g.dy, Width(r) + g.dx, Height(r));
  }
  if (HWND files = GetDlgItem(dlg, kFileList)) {
    r = RectIn(dlg, files);
    yList = r.bottom;
    SizeTo(files, Width(r) + g.dx, Height(r) + g.dy);
  }
  if (HWND view = GetDlgItem(dlg, kShellView)) {
    r = RectIn(dlg, view);
    listRight = r.right;
    // When there is a shell view its bottom wins over the plain file list's, and it alone sets
    // listRight.
    yList = r.bottom;
    SizeTo(view, Width(r) + g.dx, Height(r) + g.dy);
  }

  static const int kPlaced[] = {kLookInCombo, kNameCombo, kNameEdit, kTypeCombo, kFileList, kShellView};
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The last argument is the length of kPlaced and must change with it. A control left out of
    // the list would be shifted here a second time.
    if (c != toolbar && c != tmpl && !IsOneOf(ControlId(c), kPlaced, 6)) {
      r = RectIn(dlg, c);
      // With xSplit 380 and dx 200, a button at x 400 goes to 600 while a label at x 10 keeps its
      // place. The vertical rule below works in the same way on its own, so a control in the
      // corner moves both ways.
      int x = r.left >= xSplit ? r.left + g.dx : r.left;
      int y = r.top >= yList ? r.top + g.dy : r.top;
      if (x != r.left || y != r.top) MoveTo(c, x, y);
    }
    InvalidateRect(c, nullptr, TRUE);
  }

  if (!tmpl) return;
  LayoutTemplate(dlg, tmpl, g, belowName, listRight, corel);
  SetDialogRect(dlg, w4.left, w4.top, w4.right, w4.bottom);
}

// Old dialog with the file list on the left and the folder list on the right.
void Layout3(HWND dlg, const trv::Rect32& n, SIZE before) {
  HWND name = GetDlgItem(dlg, kNameEdit);
  HWND folders = GetDlgItem(dlg, kShellView);
  if (!name || !folders) return;  // without its name box the layout is unknown
  int m = RectIn(dlg, name).right;
  RECT L = RectIn(dlg, folders);
  // The folder list has to begin to the right of the name box. All the early returns come before
  // SetDialogRect, so a dialog that does not fit this layout is left untouched.
  if (L.left <= m) return;
  int xSplit = L.right, yList = L.bottom;

  SetDialogRect(dlg, n.left, n.top, n.right, n.bottom);
  Growth g = GrowthSince(dlg, before);
  // The gain in width is shared: the left column widens by half, the right column starts that much
  // further right and takes the rest. With dx 101 and a folder list from 200 to 350, half is 50,
  // the list starts at 250 and its width goes from 150 to 201.
  int half = g.dx / 2;
  int rightEdge = m + half;
  int newLeft = L.left + half;
  // The old client height. The tests against it, and those for a left edge above 0, leave alone
  // controls that lie outside the old client area.
  int h0 = before.cy;

  if (L.left > 0 && L.top < h0)
    Place(folders, newLeft, L.top, L.right + g.dx - newLeft, L.bottom + g.dy - L.top);
  RECT r = RectIn(dlg, name);
  if (r.left > 0) SizeTo(name, rightEdge - r.left, Height(r));
  if (HWND label = GetDlgItem(dlg, ID_UNNAMED)) {
    r = RectIn(dlg, label);
    if (r.left > 0) MoveTo(label, newLeft, r.top);
  }
  if (HWND folderText = GetDlgItem(dlg, kToolbarArea)) {
    r = RectIn(dlg, folderText);
    if (r.left > 0) MoveTo(folderText, newLeft, r.top);
  }
  if (HWND files = GetDlgItem(dlg, kFileList)) {
    r = RectIn(dlg, files);
    if (r.left > 0) SizeTo(files, rightEdge - r.left, Height(r) + g.dy);
  }
  if (HWND typeLabel = GetDlgItem(dlg, kTypeLabel)) {
    r = RectIn(dlg, typeLabel);
    MoveTo(typeLabel, r.left, r.top + g.dy);
  }
  if (HWND type = GetDlgItem(dlg, kTypeCombo)) {
    r = RectIn(dlg, type);
    // From here on the controls level with the type box count as the bottom row. The 2 pixels let
    // a neighbour that sits slightly higher move down with it.
    yList = r.top - 2;
    if (r.left > 0) Place(type, r.left, r.top + g.dy, rightEdge - r.left, Height(r));
  }
  if (HWND drivesLabel = GetDlgItem(dlg, kLookInLabel)) {
    r = RectIn(dlg, drivesLabel);
    if (r.left > 0 && r.top < h0) MoveTo(drivesLabel, newLeft, r.top + g.dy);
  }
  if (HWND drives = GetDlgItem(dlg, kLookInCombo)) {
    r = RectIn(dlg, drives);
    // The line is taken from the drives box unless that box ends at or above it. With yList 198
    // and a drives box from 196 to 216, it becomes 194.
    if (yList < r.bottom) yList = r.top - 2;
    if (r.left > 0 && r.top < h0)
      Place(drives, newLeft, r.top + g.dy, r.right + g.dx - newLeft, Height(r));
  }

  static const int kPlaced[] = {kShellView, kNameEdit,  ID_UNNAMED,   kToolbarArea, kFileList,
                                kTypeLabel, kTypeCombo, kLookInLabel, kLookInCombo};
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsOneOf(ControlId(c), kPlaced, 9)) {
      r = RectIn(dlg, c);
      int x = r.left >= xSplit ? r.left + g.dx : r.left;
      int y = r.top >= yList ? r.top + g.dy : r.top;
      if (x != r.left || y != r.top) MoveTo(c, x, y);
    }
    InvalidateRect(c, nullptr, TRUE);
  }
}

HWND ShellListView(HWND view) {
  return view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

// The sizing waits in the list's queue, as its own sizing messages would:
// the folder is shown by the time it comes out (OnQueuedMessage).
void AutoSizeColumns(HWND list) {
  // The same mark goes into both parameters so that the request can be told from an ordinary
  // WM_NULL. It is posted, not sent, so the caller goes on before any column is sized.
  PostMessageA(list, WM_NULL, kSizeColumnsMagic, static_cast<LPARAM>(kSizeColumnsMagic));
}

// The width the column's header needs to show its text: the text and the
// header control's margin of three edges on each side.
int HeaderWidth(HWND list, int column) {
  char text[kHeaderTextLen] = "";
  LVCOLUMNA c;
  memset(&c, 0, sizeof c);
  c.mask = LVCF_TEXT;
  c.pszText = text;
  c.cchTextMax = sizeof text;
  // A column that does not exist or has no text gives 0, which SizeColumnsOnRequest can never find
  // wider than the contents.
  if (!SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&c)) || !text[0]) return 0;
  int width = int(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
  // A text of 50 pixels with an edge of 2 gives 62.
  return width > 0 ? width + 6 * GetSystemMetrics(SM_CXEDGE) : 0;
}

}  // namespace

void ResizeFileDialog(WindowSlot* slot) {
  if (!g_block || !IsFileDialogSlot(slot)) return;
  if (!(g_block->ResizeFlags & 1) || (slot->dwFlags & (trv::SF_NO_RESIZE | trv::SF_BROWSE))) return;
  HWND dlg = SlotWindow(slot);
  bool sizable = (GetWindowLongA(dlg, GWL_STYLE) & WS_THICKFRAME) != 0;
  HWND tmpl = FindWindowExA(dlg, nullptr, "#32770", nullptr);
  // Only dialogs of fixed size are tested, as a sizable one arranges its own controls.
  if (!sizable && KeepsItsSize(dlg, tmpl)) return;

  // Set before any size change: a dialog is resized at most once.
  slot->dwFlags |= trv::SF_NO_RESIZE;
  RECT wr;
  GetWindowRect(dlg, &wr);
  trv::Rect32 n = {wr.left, wr.top, wr.right, wr.bottom};
  // A fixed dialog is scaled whenever it gets here, but of the sizable ones only the first in this
  // process. Later ones keep the size they open with and are merely fitted to the screen below.
  if (!sizable || firstSizableResize == 1) {
    bool keepWidth = (slot->dwFlags & trv::SF_KEEP_WIDTH) != 0;
    // A "USERITEM" child keeps the height as it is, just as the flag does.
    bool keepHeight = (slot->dwFlags & trv::SF_KEEP_HEIGHT) || HasChildOfClass(dlg, "USERITEM");
    n = trv::ScaleDialogRect(n, g_block->ResizeWidth, g_block->ResizeHeight, keepWidth, keepHeight);
  }
  // The client size must be taken before any resizing, since both layouts work out their growth
  // from it.
  SIZE before = ClientSize(dlg);
  // The block describes the primary screen: on a desktop of several monitors
  // the dialog is kept on the monitor it opened on.
  trv::Rect32 monitor, work;
  if (WindowMonitor(dlg, &monitor, &work))
    n = trv::FitDialogToMonitor(n, monitor, work);
  else
    n = trv::LimitDialogRect(n, trv::LimitsFromBlock(g_block));

  // A sizable dialog moves its own controls when its size changes, so no layout follows.
  if (sizable) {
    SetDialogRect(dlg, n.left, n.top, n.right, n.bottom);
    firstSizableResize = 0;
    return;
  }
  // When neither layout fits, the dialog keeps its size: the new rectangle is applied inside the
  // layouts only.
  if (HWND toolbar = FindDialogToolbar(dlg))
    Layout4(dlg, toolbar, tmpl, n, before, slot->iClass == trv::KIND_COREL);
  else if (GetDlgItem(dlg, kFileList) && GetDlgItem(dlg, kShellView))
    Layout3(dlg, n, before);
}

void ClickSortColumn(HWND view, HWND list) {
  uint32_t bits = g_block ? g_block->DetailesView : 0;
  int column = int((bits & trv::DV_SORT_COLUMN_MASK) >> trv::DV_SORT_COLUMN_SHIFT);
  bool reverse = (bits & trv::DV_REVERSE_SORT) != 0;
  // Column 0 in normal order is the default setting, so no clicks are sent.
  if (column == 0 && !reverse) return;

  int id = GetDlgCtrlID(list);
  NMLISTVIEW click;
  memset(&click, 0, sizeof click);
  click.hdr.hwndFrom = list;
  click.hdr.idFrom = id;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  // Column 0 is clicked first, so that the next click on another column starts a fresh sort and
  // does not reverse one already there. With column 0 and reverse set, three clicks go to the same
  // column: a list in ascending order turns to descending, ascending and descending again.
  click.iSubItem = 0;
  // The clicks are sent, not posted: the view handles each one before the next, and the structure
  // on the stack stays valid meanwhile.
  SendMessageA(view, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&click));
  click.iSubItem = column;
  SendMessageA(view, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&click));
  if (reverse) SendMessageA(view, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&click));
}

void ApplyDetailsView(WindowSlot* slot) {
  if (!g_block || !IsFileDialogSlot(slot) || !(g_block->DetailesView & trv::DV_DETAILS)) return;
  HWND dlg = SlotWindow(slot);
  HWND view = GetDlgItem(dlg, kShellView);
  HWND list = ShellListView(view);
  if (!list) return;
  // The order matters: the view is switched first, then sorted, and the column sizing is queued
  // last so that it measures the final contents.
  SendMessageA(dlg, WM_COMMAND, CMD_DETAILS_VIEW, 0);
  ClickSortColumn(view, list);
  if (g_block->DetailesView & trv::DV_SIZE_COLUMNS) AutoSizeColumns(list);
}

// Each column as wide as its contents or its header, whichever is wider: an
// empty column would otherwise shrink to a sliver under its header.
void SizeColumnsOnRequest(HWND list) {
  HWND view = GetParent(list);
  HWND dlg = view ? GetParent(view) : nullptr;
  // The request was waiting in a queue, so everything is checked anew: the list must still be the
  // one in the shell view of a known file dialog, and the setting must still be on.
  if (!g_block || !dlg || GetDlgCtrlID(view) != kShellView || ShellListView(view) != list) return;
  if (!IsFileDialogSlot(SlotOfWindow(dlg)) || !(g_block->DetailesView & trv::DV_SIZE_COLUMNS)) return;
  for (int col = 0; col < kAutoSizedColumns; ++col) {
    // A column that cannot be sized is skipped, for instance when the list has fewer than four.
    if (!SendMessageA(list, LVM_SETCOLUMNWIDTH, col, MAKELPARAM(LVSCW_AUTOSIZE, 0))) continue;
    int header = HeaderWidth(list, col);
    // The width is read back after the automatic sizing. Contents of 40 pixels under a header that
    // needs 62 give 62; contents of 90 stay at 90.
    if (header > int(SendMessageA(list, LVM_GETCOLUMNWIDTH, col, 0)))
      SendMessageA(list, LVM_SETCOLUMNWIDTH, col, MAKELPARAM(header, 0));
  }
}

void SizeColumnsAfterCommand(WindowSlot* slot, WPARAM wParam) {
  // This one command is passed over, so the columns keep their widths after it.
  if (!g_block || !IsFileDialogSlot(slot) || wParam == CMD_NO_COLUMN_SIZING) return;
  uint32_t bits = g_block->DetailesView;
  if (!(bits & trv::DV_DETAILS) || !(bits & trv::DV_SIZE_COLUMNS)) return;
  HWND list = ShellListView(GetDlgItem(SlotWindow(slot), kShellView));
  // An empty list has no contents to measure, so no request is queued for it.
  if (list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != 0) AutoSizeColumns(list);
}
