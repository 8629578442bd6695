/*
 * Runs the control window: its five pages on tabs, the status line, the button row and the
 * commands that arrive from menus and other processes. OnInit creates the pages, and right after
 * the favourites page is made the configuration folder is settled and the settings are loaded, on
 * which the decision to install the hooks then depends. Later, ShowPage switches pages, Lay places
 * the controls after a size change, and Hide saves the settings when the window is closed or
 * minimized. The shared block, reached through TheApp(), can be null, so code that reads its
 * fields tests it first.
 */
#include "TrevixDlg.h"

#include <commctrl.h>

#include "ConfigFolder.h"
#include "MemoryTemplate.h"
#include "Settings_win.h"
#include "VelmarApp.h"
#include "dialogs/TrevixDlg_ids.h"
#include "resource_ids.h"

namespace {

// A multiple of 16, because the low four bits of a WM_SYSCOMMAND command belong to the system and
// are masked off before the comparison.
const UINT kSysAboutItem = 16;

// A page that its own class has not replaced yet: its template from the
// resource module when there is one, else an empty child with the tab's name.
class PlaceholderPage : public framework::Dialog {
 public:
  using Dialog::Dialog;
};

std::unique_ptr<framework::Dialog> MakePlaceholderPage(int templateId, const char* caption) {
  if (FindResourceA(framework::ResourceModule(), MAKEINTRESOURCEA(templateId), (LPCSTR)RT_DIALOG))
    return std::make_unique<PlaceholderPage>(templateId);
  // Kept for the program's run, like a template resource.
  static std::vector<std::unique_ptr<framework::MemoryTemplate>> kept;
  kept.push_back(std::make_unique<framework::MemoryTemplate>(WS_CHILD | DS_CONTROL | DS_3DLOOK,
                                                             320, 180, caption));
  return std::make_unique<PlaceholderPage>(kept.back()->get());
}

struct PageInfo {
  int templateId;
  const char* caption;
};

// Creation order: the favourites page's initialisation loads the settings,
// which the first three pages then show.
const PageInfo kCreationOrder[] = {
    {IDD_SETTINGS, "Settings"},
    {IDD_OPTIONS, "File Boxes"},
    {IDD_HOTKEYS, "Hot Keys and Menus"},
    {IDD_FAVORITES, "Favorites"},
    {IDD_EXCEPTIONS, "Exceptions"},
};
// Tab position of each page of kCreationOrder.
const int kTabPosition[] = {1, 2, 3, 0, 4};

RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  // With a count of 2 the rectangle is mapped as two points, from screen to parent coordinates.
  MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
  return r;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

CTrevixDlg::CTrevixDlg() : Dialog(IDD_CONTROL) {}

CTrevixDlg::~CTrevixDlg() {
  // LoadImageA without LR_SHARED gives icons that the program owns.
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

bool CTrevixDlg::OnInit() {
  Dialog::OnInit();
  CVelmarApp& app = TheApp();
  app.controlWindow = this;

  std::string about = framework::LoadResString(IDS_ABOUT_ITEM);
  HMENU sysMenu = GetSystemMenu(hwnd(), FALSE);
  if (!about.empty() && sysMenu) {
    AppendMenuA(sysMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(sysMenu, MF_STRING, kSysAboutItem, about.c_str());
  }

  icon_ = (HICON)LoadImageA(framework::ResourceModule(), MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, 0,
                            0, LR_DEFAULTSIZE);
  smallIcon_ = (HICON)LoadImageA(framework::ResourceModule(), MAKEINTRESOURCEA(IDI_APP),
                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                 GetSystemMetrics(SM_CYSMICON), 0);
  SendMessageA(hwnd(), WM_SETICON, ICON_BIG, (LPARAM)icon_);
  SendMessageA(hwnd(), WM_SETICON, ICON_SMALL, (LPARAM)smallIcon_);

  CreatePages();
  HWND tabs = Item(IDC_PAGE_TABS);
  // The pages are siblings of the tab control; at the bottom of the z-order it cannot cover them.
  SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowPage(0);
  Lay();

  // Has to follow CreatePages: DisplayButtons holds the user's settings only after the load done
  // there.
  if (app.block && (app.block->DisplayButtons & trv::DB_HOOKS_NEEDED)) ToggleHooks();
  SetStatusText(IDS_STATUS_READY);
  return true;
}

// Pages are made in creation order but collected by tab: i = 3, the favourites page, lands in
// byTab[0]. pages_ then owns them in tab order, so a page's index is its tab's index.
void CTrevixDlg::CreatePages() {
  std::unique_ptr<framework::Dialog> byTab[5];
  for (size_t i = 0; i < 5; ++i) {
    const PageInfo& info = kCreationOrder[i];
    std::unique_ptr<framework::Dialog> page = MakePlaceholderPage(info.templateId, info.caption);
    page->Create(hwnd());
    if (info.templateId == IDD_FAVORITES) SettleConfigFolderAndLoadSettings();
    byTab[kTabPosition[i]] = std::move(page);
  }
  HWND tabs = Item(IDC_PAGE_TABS);
  for (auto& page : byTab) {
    char caption[128] = "";
    // A page made from a resource brings its template's caption, which then labels the tab instead
    // of the table's.
    GetWindowTextA(page->hwnd(), caption, sizeof caption);
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = caption;
    item.lParam = (LPARAM)page.get();
    SendMessageA(tabs, TCM_INSERTITEMA, pages_.size(), (LPARAM)&item);
    pages_.push_back(std::move(page));
  }
}

void CTrevixDlg::SettleConfigFolderAndLoadSettings() {
  CVelmarApp& app = TheApp();
  ConfigFolderChoice choice = DetermineConfigFolder(app.configOverride, FindSHGetFolderPath());
  configFolder_ = choice.path;
  if (choice.created) app.configFolderCreated = true;
  LoadSettings();
}

void CTrevixDlg::LoadSettings() {
  CVelmarApp& app = TheApp();
  if (!app.block) return;
  LoadSettingsFrom(app.block, configFolder_, &trayIconChecked_, &app.currentDir);
}

void CTrevixDlg::SaveSettings() {
  CVelmarApp& app = TheApp();
  SaveSettingsTo(app.block, configFolder_, CurrentPageChecks(), app.currentDir);
}

trv::PageChecks CTrevixDlg::CurrentPageChecks() const {
  // Until the hot-key and settings pages exist, their check boxes are what
  // the block and the last load say.
  trv::PageChecks checks;
  checks.trayIcon = trayIconChecked_;
  if (const trv::SharedBlock* b = TheApp().block) {
    checks.recentPath = b->RecentPath != 0;
    checks.recentSort = b->RecentSort != 0;
    checks.recentFromWin = b->RecentFromWin != 0;
    checks.sysTopmost = b->SysTopmost != 0;
    checks.sysRollup = b->SysRollup != 0;
  }
  return checks;
}

void CTrevixDlg::ToggleHooks() {
  CVelmarApp& app = TheApp();
  app.hooks.Toggle(hwnd(), &app.block);
}

void CTrevixDlg::SetStatusText(UINT stringId) {
  HWND status = Item(IDC_STATUS_LINE);
  std::string text = stringId ? framework::LoadResString(stringId) : std::string();
  SetWindowTextA(status, text.c_str());
  InvalidateRect(status, nullptr, TRUE);
  // Paints at once, so the text shows even when a long step follows before the next message.
  UpdateWindow(status);
}

// An index outside the pages, such as -1 when no tab is selected, hides every page and shows none.
void CTrevixDlg::ShowPage(int index) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if ((int)i != index) ShowWindow(pages_[i]->hwnd(), SW_HIDE);
  if (index < 0 || index >= (int)pages_.size()) return;
  ShowWindow(pages_[index]->hwnd(), SW_SHOW);
  SetFocus(pages_[index]->hwnd());
}

// tab counts from 1. TCM_SETCURSEL sends no TCN_SELCHANGE, so the page must be switched here as
// well.
void CTrevixDlg::ShowOnTab(int tab) {
  ShowWindow(hwnd(), SW_RESTORE);
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
  SendMessageA(Item(IDC_PAGE_TABS), TCM_SETCURSEL, tab - 1, 0);
  ShowPage(tab - 1);
}

void CTrevixDlg::Hide() {
  SaveSettings();
  WinHelpA(hwnd(), TheApp().helpFilePath.c_str(), HELP_QUIT, 0);
  ShowWindow(hwnd(), SW_HIDE);
}

// With five pages, 1 to 5 bring a tab to the front, so 3 shows the options page; 9 takes a
// favourite request from the block, and other values do nothing.
void CTrevixDlg::HandleCommandFromOutside(LPARAM lParam) {
  if (lParam >= 1 && lParam <= (LPARAM)pages_.size())
    ShowOnTab((int)lParam);
  else if (lParam == 9)
    TakeFavoriteRequest();
}

void CTrevixDlg::TakeFavoriteRequest() {
  const trv::SharedBlock* b = TheApp().block;
  if (!b) return;
  lastFavoriteRequest_ =
      trv::ReadFavoriteTransfer(b->szTransfer, sizeof b->szTransfer, b->szFavAddLabel,
                                sizeof b->szFavAddLabel, b->RecentPath != 0);
}

void CTrevixDlg::ForwardKey(UINT key) {
  HWND focus = GetFocus();
  if (focus) SendMessageA(focus, WM_KEYDOWN, key, 0);
}

bool CTrevixDlg::OnCommand(int code, int id, HWND control) {
  switch (id) {
    // Enter and Escape arrive as IDOK and IDCANCEL. Both go to the focused control as keys and
    // count as handled, so the base class's own handling of them does not run.
    case IDOK:
      ForwardKey(VK_RETURN);
      return true;
    case IDCANCEL:
      ForwardKey(VK_ESCAPE);
      return true;
    case IDC_HIDE_BUTTON:
      Hide();
      return true;
    case IDC_EXIT_BUTTON: {
      std::string question = framework::LoadResString(IDS_CONFIRM_EXIT);
      // No is the default button, so a stray Enter does not end the program.
      if (MessageBoxA(hwnd(), question.c_str(), ApplicationName().c_str(),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        PostMessageA(hwnd(), WM_QUIT, 0, 0);
      return true;
    }
    case ID_TRAY_QUIT:
      PostMessageA(hwnd(), WM_QUIT, 0, 0);
      return true;
    case ID_TRAY_SHOW:
      ShowWindow(hwnd(), SW_RESTORE);
      ShowWindow(hwnd(), SW_SHOW);
      SetForegroundWindow(hwnd());
      return true;
  }
  return Dialog::OnCommand(code, id, control);
}

bool CTrevixDlg::OnNotify(int id, NMHDR* header, LRESULT& result) {
  if (id == IDC_PAGE_TABS && header->code == TCN_SELCHANGE) {
    ShowPage((int)SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    result = 0;
    return true;
  }
  return false;
}

void CTrevixDlg::OnSize(UINT type, int cx, int cy) {
  if (type == SIZE_MINIMIZED)
    Hide();
  else
    Lay();
}

void CTrevixDlg::OnDestroy() {
  WinHelpA(hwnd(), TheApp().helpFilePath.c_str(), HELP_QUIT, 0);
  for (auto& page : pages_) page->Destroy();
}

INT_PTR CTrevixDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Commands from other processes carry notification code 0.
      if (wParam == trv::CMD_FROM_HOOK) {
        HandleCommandFromOutside(lParam);
        return TRUE;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        Hide();
        return TRUE;
      }
      if ((wParam & 0xFFF0) == kSysAboutItem) return TRUE;  // the About box comes with its page
      break;
    case WM_WINDOWPOSCHANGING:
      EnforceMinimumSize((WINDOWPOS*)lParam);
      // The size was changed in place; FALSE lets the default handling go on with it.
      return FALSE;
    case WM_QUERYENDSESSION:
      SaveSettings();
      // The TRUE returned below only says handled; the answer that the session may end goes
      // through SetMsgResult.
      SetMsgResult(TRUE);
      return TRUE;
    case WM_QUERYDRAGICON:
      return (INT_PTR)icon_;
    case WM_NCHITTEST:
      if (InSizeGrip(lParam)) {
        SetMsgResult(HTBOTTOMRIGHT);
        return TRUE;
      }
      break;
    case WM_PAINT:
      Paint();
      return TRUE;
  }
  return Dialog::OnMessage(msg, wParam, lParam);
}

bool CTrevixDlg::InSizeGrip(LPARAM screenPoint) const {
  // The casts to short keep the sign: on a monitor left of or above the primary one, screen
  // coordinates can be negative.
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
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, shadow);
    int right = client.right, bottom = client.bottom;
    for (int pair = 0; pair < 4; ++pair) {
      // d runs through 4, 8, 12 and 16. For d = 4 the diagonals start 4, 3 and 2 pixels left of
      // the corner, two in shadow and one in highlight, which leaves a gap between the grooves.
      int d = 4 + 4 * pair;
      for (int line = 0; line < 3; ++line) {
        SelectObject(dc, line < 2 ? shadow : highlight);
        MoveToEx(dc, right - d + line, bottom, nullptr);
        LineTo(dc, right, bottom - d + line);
      }
    }
    // A pen must not be deleted while it is still selected into a device context.
    SelectObject(dc, old);
    DeleteObject(shadow);
    DeleteObject(highlight);
  }
  EndPaint(hwnd(), &ps);
}

void CTrevixDlg::EnforceMinimumSize(WINDOWPOS* pos) {
  HWND exitButton = Item(IDC_EXIT_BUTTON);
  // The message can arrive before the controls exist, and there is then nothing to measure.
  if (!exitButton || (pos->flags & SWP_NOSIZE)) return;
  RECT button = ChildRect(hwnd(), exitButton);
  RECT tabs = ChildRect(hwnd(), Item(IDC_PAGE_TABS));
  int minWidth = 6 * Width(button);
  // With an exit button of 75 by 23 and the tabs at y = 10, the least size is 450 by 386.
  int minHeight = tabs.top + 16 * Height(button) + 8;
  if (pos->cx < minWidth) pos->cx = minWidth;
  if (pos->cy < minHeight) pos->cy = minHeight;
}

// Works from the bottom up: status line, button row, then the tab control and the pages in what is
// left between its unchanged top and the row.
void CTrevixDlg::Lay() {
  HWND exitButton = Item(IDC_EXIT_BUTTON);
  if (!exitButton) return;
  HWND tabs = Item(IDC_PAGE_TABS);
  HWND status = Item(IDC_STATUS_LINE);
  RECT client;
  GetClientRect(hwnd(), &client);
  RECT tabRect = ChildRect(hwnd(), tabs);
  if (headerWidth_ < 0) headerWidth_ = tabRect.left;

  // No header panel yet: the working area starts 2 pixels in.
  int left = 2;
  int right = client.right - 2;

  RECT statusRect = ChildRect(hwnd(), status);
  int statusHeight = Height(statusRect);
  int statusTop = client.bottom - statusHeight;
  // In a client width of 400 the line runs from 2 to 382 and so stays clear of the 16-pixel size
  // grip, which starts at 384.
  MoveWindow(status, left, statusTop, client.right - 18 - left, statusHeight, FALSE);

  RECT hideRect = ChildRect(hwnd(), Item(IDC_HIDE_BUTTON));
  int step = Width(hideRect) + 3;
  int buttonHeight = Height(hideRect);
  int rowTop = statusTop - 2 - buttonHeight;
  const int rightToLeft[] = {IDC_HIDE_BUTTON, IDC_ABOUT_BUTTON, IDC_HELP_BUTTON};
  for (int i = 0; i < 3; ++i) {
    HWND button = Item(rightToLeft[i]);
    RECT r = ChildRect(hwnd(), button);
    // With buttons 75 pixels wide and right = 398, the left edges are 323, 245 and 167.
    MoveWindow(button, right - Width(hideRect) - i * step, rowTop, Width(r), Height(r), FALSE);
  }
  HWND toggle = Item(IDC_HEADER_TOGGLE);
  RECT toggleRect = ChildRect(hwnd(), toggle);
  MoveWindow(toggle, left, rowTop, Width(toggleRect), Height(toggleRect), FALSE);
  RECT exitRect = ChildRect(hwnd(), exitButton);
  MoveWindow(exitButton, left + Width(toggleRect) + 3, rowTop, Width(exitRect), Height(exitRect),
             FALSE);

  int tabBottom = rowTop - 2;
  MoveWindow(tabs, left, tabRect.top, right - left, tabBottom - tabRect.top, FALSE);
  // Each page starts 22 pixels below the tab control's top, under the labels, and ends 2 pixels
  // above its bottom.
  for (auto& page : pages_)
    MoveWindow(page->hwnd(), left + 2, tabRect.top + 22, right - left - 4,
               tabBottom - tabRect.top - 24, FALSE);
  // The moves above did not repaint, so one repaint covers them all.
  InvalidateRect(hwnd(), nullptr, TRUE);
}
