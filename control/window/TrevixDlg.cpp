#include "TrevixDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AboutDlg.h"
#include "ExceptionsDlg.h"
#include "FavoritesDlg.h"
#include "FavoritesCompile.h"
#include "HeaderDlg.h"
#include "HtmlHelp.h"
#include "KeySetDlg.h"
#include "OptionsDlg.h"
#include "RecentImport_win.h"
#include "SettingsDlg.h"
#include "Settings_win.h"
#include "ShellOpen.h"
#include "TrayFavoritesMenu.h"
#include "VelmarApp.h"
#include "WindowReopen_win.h"
#include "dialogs/FavoritesDlg_ids.h"
#include "dialogs/TrevixDlg_ids.h"
#include "resource_ids.h"

using framework::ChildRect;
using framework::Width;
using framework::Height;

namespace {

typedef std::unique_ptr<ControlPage> (*PageFactory)(PageHost& host, int templateId,
                                                    const char* caption);

struct PageInfo {
  int templateId;
  const char* caption;  // for a page without a template; the template's caption labels the tab
  int tab;              // 1-based
  const char* helpTopic;
  UINT statusText;      // the status line while the tab is shown
  PageFactory make;
};

// The favourites page is made with the window, the others before its first show.
const PageInfo kPages[] = {
    {IDD_SETTINGS, "Settings", 2, "settings_tab", IDS_STATUS_SETTINGS_TAB, MakeSettingsPage},
    {IDD_OPTIONS, "File Boxes", 3, "fileboxes_tab", IDS_STATUS_OPTIONS_TAB, MakeOptionsPage},
    {IDD_HOTKEYS, "Hot Keys and Menus", 4, "keys_menu_tab", IDS_STATUS_KEYS_TAB, MakeKeySetPage},
    {IDD_FAVORITES, "Favourites", 1, "favorites_tab", IDS_STATUS_READY, MakeFavoritesPage},
    {IDD_EXCEPTIONS, "Exceptions", 5, "exceptions_tab", IDS_STATUS_EXCEPTIONS_TAB,
     MakeExceptionsPage},
};
constexpr int kPageCount = sizeof kPages / sizeof kPages[0];

const PageInfo& PageInfoForTab(int tab) {
  for (const PageInfo& info : kPages)
    if (info.tab == tab) return info;
  return kPages[0];
}

// A page of the window `host`, or null when it could not be made; `largest`
// grows to hold it.
std::unique_ptr<ControlPage> MakePage(CTrevixDlg& host, const PageInfo& info, SIZE* largest) {
  std::unique_ptr<ControlPage> page = info.make(host, info.templateId, info.caption);
  if (!page->Create(host.hwnd())) return nullptr;
  RECT made;
  GetWindowRect(page->hwnd(), &made);
  largest->cx = std::max(largest->cx, made.right - made.left);
  largest->cy = std::max(largest->cy, made.bottom - made.top);
  // Above the buttons in the tab order: tab control, page, buttons.
  SetWindowPos(page->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return page;
}


std::string WindowText(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

}  // namespace

CTrevixDlg::CTrevixDlg() : Dialog(IDD_CONTROL) {}

CTrevixDlg::~CTrevixDlg() {
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

bool CTrevixDlg::OnInit() {
  Dialog::OnInit();
  CVelmarApp& app = TheApp();
  app.controlWindow = this;
  SetPropA(hwnd(), trv::kControlWindowProp, (HANDLE)(UINT_PTR)trv::kControlWindowMark);

  AddAboutToSystemMenu();
  MakeFavoritesPage();

  HWND tabs = Item(IDC_PAGE_TABS);
  SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowPage(0);
  bool focusSet = false;
  if (ControlPage* favorites = PageOnTab(1))
    if (HWND tree = GetDlgItem(favorites->hwnd(), IDC_FAV_TREE)) {
      SetFocus(tree);
      focusSet = true;
    }
  // The header panel's strip ends where the template puts the tabs. The
  // layout itself waits for the first show, with the other pages.
  headerWidth_ = ChildRect(hwnd(), tabs).left;

  if (!MatchHooksToButtons()) UpdateTrayIcon(TrayMode::kRefresh);
  hooksMatched_ = true;
  if (settingsUnreadable_)
    SetStatusText(IDS_SETTINGS_UNREADABLE);
  else if (!folderNote_.empty())
    SetStatusLine(folderNote_);
  else
    SetStatusText(IDS_STATUS_READY);
  return !focusSet;
}

void CTrevixDlg::AddAboutToSystemMenu() {
  std::string about = framework::LoadResString(IDS_ABOUT_ITEM);
  HMENU sysMenu = GetSystemMenu(hwnd(), FALSE);
  if (about.empty() || !sysMenu) return;
  AppendMenuA(sysMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(sysMenu, MF_STRING, IDM_SYS_ABOUT, about.c_str());
}

void CTrevixDlg::SetWindowIcons() {
  HINSTANCE res = framework::ResourceModule();
  icon_ = (HICON)LoadImageA(res, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
  smallIcon_ = (HICON)LoadImageA(res, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON,
                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
  SendMessageA(hwnd(), WM_SETICON, ICON_BIG, (LPARAM)icon_);
  SendMessageA(hwnd(), WM_SETICON, ICON_SMALL, (LPARAM)smallIcon_);
}

// The favourites page is made with the window: making it settles the
// configuration folder, loads the settings and compiles the favourites, all of
// which the hooks need. The other pages only show and change the block, so
// they wait for the window's first show (BuildForShow) with the rest of what
// only a shown window needs: most starts, at logon, never show the window,
// and the tray icon comes sooner.
void CTrevixDlg::MakeFavoritesPage() {
  if (std::unique_ptr<ControlPage> page = MakePage(*this, PageInfoForTab(1), &largestPage_))
    pages_.push_back(std::move(page));
}

void CTrevixDlg::BuildForShow() {
  if (builtForShow_) return;
  builtForShow_ = true;
  SetWindowIcons();
  header_ = CreateHeaderPanel(hwnd(), TheApp().programFolder);
  std::unique_ptr<ControlPage> byTab[kPageCount];
  for (const PageInfo& info : kPages)
    if (info.tab != 1) byTab[info.tab - 1] = MakePage(*this, info, &largestPage_);
  if (!pages_.empty()) byTab[0] = std::move(pages_[0]);  // the only page made so far
  pages_.clear();
  HWND tabs = Item(IDC_PAGE_TABS);
  for (auto& page : byTab) {
    if (!page) continue;
    std::string caption = WindowText(page->hwnd());
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = &caption[0];
    item.lParam = (LPARAM)page.get();
    SendMessageA(tabs, TCM_INSERTITEMA, pages_.size(), (LPARAM)&item);
    if (!pages_.empty()) ShowWindow(page->hwnd(), SW_HIDE);  // the first tab is in front
    pages_.push_back(std::move(page));
  }
  // What the settings page's check box would have been told meanwhile.
  if (settingsPage_) settingsPage_->EnableTrayIconCheck(HooksInstalled());
  Lay();
}

// The pages are going: nothing may call them.
void CTrevixDlg::ForgetLinks() {
  settingsPage_ = nullptr;
  hotKeyPage_ = nullptr;
  favoritesPage_ = nullptr;
}

void CTrevixDlg::RegisterSettingsPage(SettingsPageLink* page) {
  settingsPage_ = page;
  // A page made after the settings load shows what was loaded.
  page->SetTrayIconChecked(trayIconChecked_);
}

ControlPage* CTrevixDlg::PageOnTab(int tab) const {
  if (tab < 1 || tab > (int)pages_.size()) return nullptr;
  return pages_[tab - 1].get();
}

bool CTrevixDlg::TrayIconChecked() const {
  return settingsPage_ ? settingsPage_->TrayIconChecked() : trayIconChecked_;
}

trv::SharedBlock* CTrevixDlg::Block() const { return TheApp().block; }

trv::SharedBlock* const* CTrevixDlg::BlockSource() const { return &TheApp().block; }

const std::string& CTrevixDlg::HelpFile() const { return TheApp().helpFilePath; }

bool CTrevixDlg::HooksInstalled() const { return TheApp().hooks.installed(); }

void CTrevixDlg::ToggleHooks() {
  CVelmarApp& app = TheApp();
  app.hooks.Toggle(hwnd(), &app.block);
  bool installed = app.hooks.installed();
  if (settingsPage_) settingsPage_->EnableTrayIconCheck(installed);
  UpdateTrayIcon(!TrayIconChecked() && installed ? TrayMode::kRemove : TrayMode::kRefresh);
}

void CTrevixDlg::UpdateTrayIcon(TrayMode mode) {
  if (mode == TrayMode::kRemove) {
    trayIcon_.Remove();
    return;
  }
  const trv::SharedBlock* b = TheApp().block;
  trayIcon_.Refresh(hwnd(), TrayIconChecked(), b ? b->DisplayButtons : 0);
}

uint32_t CTrevixDlg::CompileFavorites(trv::SharedBlock* block) {
  if (!favoritesPage_ || !block) return 0;
  return trv::CompileFavoritesMenu(favoritesPage_->Store(), block);
}

void CTrevixDlg::SetStatusText(UINT stringId) {
  SetStatusLine(stringId ? framework::LoadResString(stringId) : std::string());
}

void CTrevixDlg::SetStatusLine(const std::string& text) {
  HWND status = Item(IDC_STATUS_LINE);
  SetWindowTextA(status, text.c_str());
  InvalidateRect(status, nullptr, TRUE);
  UpdateWindow(status);
}

void CTrevixDlg::ShowPage(int index) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if ((int)i != index) ShowWindow(pages_[i]->hwnd(), SW_HIDE);
  if (index < 0 || index >= (int)pages_.size()) return;
  ShowWindow(pages_[index]->hwnd(), SW_SHOW);
  SetFocus(pages_[index]->hwnd());
  // The status line speaks of the tab in front; what a page said is gone with
  // it. Settings that could not be read stay said until they are read; what a
  // request did while the window was hidden is said once on the favourites tab.
  if (index == 0 && !settingsUnreadable_ && !notice_.empty()) {
    SetStatusLine(notice_);
    notice_.clear();
    return;
  }
  SetStatusText(settingsUnreadable_ ? IDS_SETTINGS_UNREADABLE : PageInfoForTab(index + 1).statusText);
}

// Where it was, unless the monitor it was on has gone meanwhile; a minimised
// window has its place only once restored.
void CTrevixDlg::ShowWindowInFront() {
  KeepOnAMonitor(hwnd());
  ShowWindow(hwnd(), SW_RESTORE);
  KeepOnAMonitor(hwnd());
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
}

void CTrevixDlg::ShowOnTab(int tab) {
  if (tab < 1 || tab > kPageCount) return;
  BuildForShow();
  if (tab > (int)pages_.size()) return;
  // The page first: showing the window may retry the settings load, whose
  // word on the status line the page's own must not cover.
  SendMessageA(Item(IDC_PAGE_TABS), TCM_SETCURSEL, tab - 1, 0);
  ShowPage(tab - 1);
  ShowWindowInFront();
}

void CTrevixDlg::Hide() {
  SaveSettings();
  trv::CloseHelp(hwnd(), TheApp().helpFilePath);
  ShowWindow(hwnd(), SW_HIDE);
}

void CTrevixDlg::ConfirmExit() {
  std::string question = framework::LoadResString(IDS_CONFIRM_EXIT);
  if (MessageBoxA(hwnd(), question.c_str(), WindowText(hwnd()).c_str(),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    PostMessageA(hwnd(), WM_QUIT, 0, 0);
}

void CTrevixDlg::ShowAbout() {
  ShowAboutBox(hwnd(), configFolder_, folderNote_, TheApp().helpFilePath);
}

void CTrevixDlg::ShowHelpForTab() {
  int tab = (int)SendMessageA(Item(IDC_PAGE_TABS), TCM_GETCURSEL, 0, 0) + 1;
  if (tab < 1) return;
  std::string topic = std::string("::/html/") + PageInfoForTab(tab).helpTopic + ".html";
  trv::ShowHelpTopic(hwnd(), TheApp().helpFilePath, topic.c_str());
}

bool CTrevixDlg::OnHelp(const HELPINFO* info) {
  if (info->iContextType != HELPINFO_WINDOW) return false;
  trv::ShowHelpPopup((HWND)info->hItemHandle, TheApp().helpFilePath, info->dwContextId);
  return true;
}

// Its own visibility: the window itself may still be hidden.
bool CTrevixDlg::HeaderShown() const {
  return header_ && (GetWindowLongA(header_->hwnd(), GWL_STYLE) & WS_VISIBLE);
}

void CTrevixDlg::ToggleHeaderPanel() {
  if (!header_) return;
  bool wasShown = HeaderShown();
  ShowWindow(header_->hwnd(), wasShown ? SW_HIDE : SW_SHOWNA);
  SetWindowTextA(Item(IDC_HEADER_TOGGLE), wasShown ? ">>" : "<<");
  RECT window;
  GetWindowRect(hwnd(), &window);
  int width = Width(window) + (wasShown ? -headerWidth_ : headerWidth_);
  SetWindowPos(hwnd(), nullptr, 0, 0, width, Height(window),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Lay();
}

void CTrevixDlg::HandleCommandFromOutside(LPARAM lParam) {
  if (lParam >= 1 && lParam <= kPageCount)
    ShowOnTab((int)lParam);
  else if (lParam == 9)
    TakeFavoriteRequest();
}

void CTrevixDlg::ForwardKey(UINT key) {
  HWND focus = GetFocus();
  if (focus) SendMessageA(focus, WM_KEYDOWN, key, 0);
}

// Commands compared by their whole wParam: those from other processes carry
// notification code 0. False for anything else.
bool CTrevixDlg::RouteCommand(WPARAM wParam, LPARAM lParam) {
  if (wParam == trv::CMD_FROM_HOOK) {
    HandleCommandFromOutside(lParam);
    return true;
  }
  if (wParam == trv::CMD_RECENT_FROM_WIN) {
    trv::ImportWindowsRecent(TheApp().block);
    return false;  // and on to the usual handling
  }
  if (wParam == 0 && lParam == 0) {
    AppendTransferText();
    return true;
  }
  return false;
}

bool CTrevixDlg::OnCommand(int code, int id, HWND control) {
  switch (id) {
    case IDOK:
      ForwardKey(VK_RETURN);
      return true;
    case IDCANCEL:
      ForwardKey(VK_ESCAPE);
      return true;
  }
  if (code != 0) return Dialog::OnCommand(code, id, control);
  switch (id) {
    case IDC_HIDE_BUTTON:
      Hide();
      return true;
    case IDC_ABOUT_BUTTON:
      ShowAbout();
      return true;
    case IDC_EXIT_BUTTON:
      ConfirmExit();
      return true;
    case IDC_HELP_BUTTON:
      ShowHelpForTab();
      return true;
    case IDC_HEADER_TOGGLE:
      ToggleHeaderPanel();
      return true;
    case ID_TRAY_QUIT:
      PostMessageA(hwnd(), WM_QUIT, 0, 0);
      return true;
    case ID_TRAY_SHOW:
      ShowWindowInFront();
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
  RemovePropA(hwnd(), trv::kControlWindowProp);
  UpdateTrayIcon(TrayMode::kRemove);
  trv::CloseHelp(hwnd(), TheApp().helpFilePath);
  ForgetLinks();
  for (auto& page : pages_) page->Destroy();
  if (header_) header_->Destroy();
}

void CTrevixDlg::OnDeactivated() {
  CVelmarApp& app = TheApp();
  if (app.inDeactivation || !app.block) return;
  app.inDeactivation = true;
  if (app.configFolderCreated) {
    app.configFolderCreated = false;
    AppendInstallLog();
  }
  if (hotKeyPage_) hotKeyPage_->StoreOnDeactivation();
  CompileFavorites(app.block);
  app.inDeactivation = false;
}

// The installer's log gets the configuration folder, so that an uninstall
// removes it too.
void CTrevixDlg::AppendInstallLog() {
  std::string path = TheApp().programFolder + "INSTALL.LOG";
  FILE* log = std::fopen(path.c_str(), "a");
  if (!log) return;
  std::fprintf(log, "\nNon-System File: ");
  std::fprintf(log, "\nFile Tree: %s\\*.*", configFolder_.c_str());
  std::fclose(log);
}

void CTrevixDlg::OnTrayMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam == kTrayRefresh || wParam == kTrayRemove) {
    UpdateTrayIcon(wParam == kTrayRemove ? TrayMode::kRemove : TrayMode::kRefresh);
    return;
  }
  if (wParam != kTrayIconId) return;
  if (lParam == WM_LBUTTONDOWN)
    ShowTrayFavoritesMenu();
  else if (lParam == WM_RBUTTONDOWN)
    ShowTrayCommandMenu(hwnd());
}

void CTrevixDlg::ShowTrayFavoritesMenu() {
  CVelmarApp& app = TheApp();
  // Without a block the menu is compiled into one of its own for this click.
  std::unique_ptr<trv::SharedBlock> scratch;
  trv::SharedBlock* block = app.block;
  if (!block) {
    scratch.reset(new trv::SharedBlock());
    block = scratch.get();
  }
  TrayFavoritesMenu menu;
  if (!menu.Build(block, [this](trv::SharedBlock* b) { return CompileFavorites(b); })) return;

  POINT cursor;
  GetCursorPos(&cursor);
  SetForegroundWindow(hwnd());
  UINT id = menu.Track(hwnd(), cursor);
  bool explore = (block->DisplayButtons & trv::DB_EXPLORE_VERB) != 0;

  trv::TrayCommand command = menu.Classify(id);
  std::string path;
  switch (command.kind) {
    case trv::TrayCommand::kRecent:
      if (menu.RecentFolder(command.value, &path)) trv::OpenFolder(path, explore);
      break;
    case trv::TrayCommand::kFavorite:
      if (menu.FavoriteTarget(command.value, &path)) trv::OpenFavoriteTarget(path, explore);
      break;
    case trv::TrayCommand::kFixed:
      ShowOnTab((int)command.value);  // the closing entry and the other page commands
      break;
    case trv::TrayCommand::kNone: {
      POINT client = cursor;
      ScreenToClient(hwnd(), &client);
      PostMessageA(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
      break;
    }
  }
}

void CTrevixDlg::OnTaskbarCreated() {
  if (!TrayIconChecked() && HooksInstalled()) return;
  trayIcon_.Forget();
  UpdateTrayIcon(TrayMode::kRefresh);
}

INT_PTR CTrevixDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == TheApp().taskbarCreatedMessage && msg != 0) {
    OnTaskbarCreated();
    return TRUE;
  }
  switch (msg) {
    case WM_COMMAND:
      if (RouteCommand(wParam, lParam)) return TRUE;
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        Hide();
        return TRUE;
      }
      if ((wParam & 0xFFF0) == IDM_SYS_ABOUT) {
        ShowAbout();
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) OnDeactivated();
      break;
    case kTrayCallbackMessage:
      OnTrayMessage(wParam, lParam);
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      EnforceMinimumSize((WINDOWPOS*)lParam);
      return FALSE;
    case WM_QUERYENDSESSION:
      SaveSettings();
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
    case WM_SHOWWINDOW:
      if (wParam) {
        PrepareFirstShow();
        RetrySettingsLoad();
      }
      break;
  }
  return Dialog::OnMessage(msg, wParam, lParam);
}

// The window starts hidden, and most starts (at logon) never show it: what
// only a visible window needs waits for the first show, so the tray icon
// comes sooner.
void CTrevixDlg::PrepareFirstShow() {
  if (shownOnce_) return;
  shownOnce_ = true;
  BuildForShow();
  if (header_) header_->LoadPage();
  if (favoritesPage_) favoritesPage_->PrepareToShow();
}
