// The control window in this process, made from TrvRes.dll's template 145
// with a configuration folder of its own: pages and tabs, the command router,
// the header panel, the minimum size, hiding, deactivation, and the tray
// icon's favourites menu built from a real compile.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FavoriteTransfer.h"
#include "FavTree.h"
#include "FavoritesStore.h"
#include "ScratchFolder.h"
#include "SharedBlock.h"
#include "Shortcuts.h"
#include "TrayFavoritesMenu.h"
#include "TrayIcon.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"
#include "dialogs/OptionsDlg_ids.h"
#include "dialogs/SettingsDlg_ids.h"
#include "dialogs/TrevixDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

namespace {

constexpr DWORD kNoHooks = 0;  // no title-bar buttons: the hooks stay out of this test

std::string Text(HWND hwnd) {
  char text[512] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

std::string TabLabel(HWND tabs, int index) {
  char text[128] = "";
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tabs, TCM_GETITEMA, index, (LPARAM)&item);
  return text;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A control window as the program makes it, on a fresh block and folder.
struct ControlFixture {
  wtest::ScratchFolder folder{"ctl"};
  wtest::ScratchFolder targets{"ctl-targets"};
  std::unique_ptr<trv::SharedBlock> block{new trv::SharedBlock()};
  CTrevixDlg dlg;
  bool created = false;

  explicit ControlFixture(DWORD displayButtons = kNoHooks, const std::string& recent = "",
                          const std::string& moreSettings = "") {
    static bool once = false;
    if (!once) {
      once = true;
      INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES};
      InitCommonControlsEx(&icc);
      framework::SetResourceModule(LoadLibraryA("C:\\Trevalis\\TrvRes.dll"));
      OleInitialize(nullptr);
    }
    // Ours: the four keys the configuration-folder test looks for.
    folder.MakeFile("settings.cfg", "nMaxRecent = 8\r\nnPixelsLeft = 2\r\nCurrentDir = \r\nDisplayButtons = " +
                                        std::to_string(displayButtons) + "\r\n" +
                                        moreSettings + "--- Recent ---\r\n" + recent + "--- Recent ---\r\n");
    CVelmarApp& app = TheApp();
    trv::InitNewBlock(block.get());
    app.block = block.get();
    app.configOverride = folder.Root();
    app.programFolder = folder.Root() + "\\";
    app.helpFilePath = folder.Path("missing.chm");
    app.configFolderCreated = false;
    created = dlg.Create(nullptr);
  }
  ~ControlFixture() {
    dlg.Destroy();
    TheApp().controlWindow = nullptr;
    TheApp().block = nullptr;
  }

  HWND hwnd() const { return dlg.hwnd(); }
  HWND Item(int id) const { return GetDlgItem(dlg.hwnd(), id); }
  int CurrentTab() const { return (int)SendMessageA(Item(IDC_PAGE_TABS), TCM_GETCURSEL, 0, 0) + 1; }
  void Command(WPARAM wParam, LPARAM lParam = 0) {
    SendMessageA(hwnd(), WM_COMMAND, wParam, lParam);
    Pump();
  }
  trv::FavoritesStore& Store() {
    return dynamic_cast<FavoritesPageLink&>(*dlg.PageOnTab(1)).Store();
  }
  std::string TopLabels() {
    std::string labels;
    trv::FavTree tree(Store().tree());
    for (HTREEITEM item : tree.Children(nullptr)) labels += tree.Get(item).label + "|";
    return labels;
  }
};

RECT WindowRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

RECT ChildRect(HWND parent, HWND child) {
  RECT r = WindowRect(child);
  MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
  return r;
}

}  // namespace

// A start that never shows the window makes the favourites page alone; the
// first show makes the others, on their tabs in order, showing the settings
// loaded before they were made.
WTEST(ControlWindow, PagesOnTabsInOrderFromTheFirstShow) {
  ControlFixture f(kNoHooks, "", "TrayIcon = 0\r\nResizeHeight = 777\r\n");
  WCHECK(f.created);
  HWND tabs = f.Item(IDC_PAGE_TABS);
  WCHECK_EQ(f.dlg.PageCount(), 1);
  WCHECK(dynamic_cast<FavoritesPageLink*>(f.dlg.PageOnTab(1)) != nullptr);
  WCHECK(f.dlg.PageOnTab(2) == nullptr);
  WCHECK(!IsWindowVisible(f.hwnd()));
  WCHECK_STR(Text(f.Item(IDC_STATUS_LINE)).c_str(),
             framework::LoadResString(IDS_STATUS_READY).c_str());
  // The settings of the configuration folder were loaded with the favourites page.
  WCHECK_EQ(f.block->nMaxRecent, 8);
  WCHECK_STR(f.dlg.ConfigFolder().c_str(), f.folder.Root().c_str());
  WCHECK(!f.dlg.TrayIconChecked());

  ShowWindow(f.hwnd(), SW_SHOWNA);
  Pump();
  WCHECK_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 5);
  WCHECK_EQ(f.dlg.PageCount(), 5);
  for (int tab = 1; tab <= 5; ++tab) {
    ControlPage* page = f.dlg.PageOnTab(tab);
    WCHECK(page && GetParent(page->hwnd()) == f.hwnd());
    if (page) WCHECK_STR(TabLabel(tabs, tab - 1).c_str(), Text(page->hwnd()).c_str());
    WCHECK_EQ(page && IsWindowVisible(page->hwnd()), tab == 1);
  }
  HWND settings = f.dlg.PageOnTab(2)->hwnd();
  WCHECK_EQ(IsDlgButtonChecked(settings, IDC_SET_TRAY_ICON), (UINT)BST_UNCHECKED);
  WCHECK(!IsWindowEnabled(GetDlgItem(settings, IDC_SET_TRAY_ICON)));  // no hooks installed
  WCHECK(!f.dlg.TrayIconChecked());
  WCHECK_EQ(GetDlgItemInt(f.dlg.PageOnTab(3)->hwnd(), IDC_OPT_HEIGHT, nullptr, FALSE), 777u);
  WCHECK_STR(Text(f.Item(IDC_STATUS_LINE)).c_str(),
             framework::LoadResString(IDS_STATUS_READY).c_str());
}

WTEST(ControlWindow, CommandsFromOutside) {
  ControlFixture f;
  f.Command(trv::CMD_FROM_HOOK, 3);
  WCHECK(IsWindowVisible(f.hwnd()));
  WCHECK_EQ(f.CurrentTab(), 3);
  WCHECK(IsWindowVisible(f.dlg.PageOnTab(3)->hwnd()));
  WCHECK(!IsWindowVisible(f.dlg.PageOnTab(1)->hwnd()));

  // Beyond the page count, and with a notification code: nothing.
  for (LPARAM tab : {0, 6, 7, 8}) {
    f.Command(trv::CMD_FROM_HOOK, tab);
    WCHECK_EQ(f.CurrentTab(), 3);
  }
  f.Command(MAKEWPARAM(trv::CMD_FROM_HOOK, 1), 2);
  WCHECK_EQ(f.CurrentTab(), 3);

  // Help without a help file does nothing.
  f.Command(IDC_HELP_BUTTON);
  WCHECK(FindWindowA("HH Parent", nullptr) == nullptr);

  // Hide saves; the tray command shows the window on the tab it had.
  DeleteFileA(f.folder.Path("settings.cfg").c_str());
  f.Command(IDC_HIDE_BUTTON);
  WCHECK(!IsWindowVisible(f.hwnd()));
  WCHECK(wtest::Exists(f.folder.Path("settings.cfg")));
  f.Command(ID_TRAY_SHOW);
  WCHECK(IsWindowVisible(f.hwnd()));
  WCHECK_EQ(f.CurrentTab(), 3);

  // The close box and minimising hide and save too.
  DeleteFileA(f.folder.Path("settings.cfg").c_str());
  SendMessageA(f.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  WCHECK(!IsWindowVisible(f.hwnd()));
  WCHECK(wtest::Exists(f.folder.Path("settings.cfg")));
  f.Command(trv::CMD_FROM_HOOK, 1);
  DeleteFileA(f.folder.Path("settings.cfg").c_str());
  ShowWindow(f.hwnd(), SW_MINIMIZE);
  Pump();
  WCHECK(!IsWindowVisible(f.hwnd()));
  WCHECK(wtest::Exists(f.folder.Path("settings.cfg")));
}

WTEST(ControlWindow, FavoriteRequestsThroughTheTransferArea) {
  ControlFixture f;
  std::string work = f.targets.MakeFolder("Work");
  trv::SharedBlock* b = f.block.get();

  // A second start with -a: the add label alone, the name from the folder.
  WCHECK(trv::WriteAddTransfer(b->szTransfer, sizeof b->szTransfer, b->szFavAddLabel,
                               sizeof b->szFavAddLabel, (work + "\\").c_str()));
  f.Command(trv::CMD_FROM_HOOK, 9);
  WCHECK_STR(f.TopLabels().c_str(), "Work  (C:)|");
  WCHECK(!IsWindowVisible(f.hwnd()));

  // The hook library's add item names the favourite itself.
  std::string projects = f.targets.MakeFolder("Projects");
  std::memset(b->szTransfer, 0, sizeof b->szTransfer);
  std::string text = std::string(b->szFavAddLabel) + ": \"Projects\"";
  std::strcpy(b->szTransfer, text.c_str());
  std::strcpy(b->szTransfer + text.size() + 1, projects.c_str());
  f.Command(trv::CMD_FROM_HOOK, 9);
  WCHECK_STR(f.TopLabels().c_str(), "Work  (C:)|Projects|");

  // A folder that already is a favourite, without its trailing backslash
  // now, is not added again, and the status line says which it is.
  std::memset(b->szTransfer, 0, sizeof b->szTransfer);
  text = std::string(b->szFavAddLabel) + ": \"Work again\"";
  std::strcpy(b->szTransfer, text.c_str());
  std::strcpy(b->szTransfer + text.size() + 1, work.c_str());
  f.Command(trv::CMD_FROM_HOOK, 9);
  WCHECK_STR(f.TopLabels().c_str(), "Work  (C:)|Projects|");
  WCHECK(Text(f.Item(IDC_STATUS_LINE)).find("\"Work  (C:)\"") != std::string::npos);

  // The known label removes by name the favourite of the folder that follows
  // the text; without the separator nothing happens.
  std::memset(b->szTransfer, 0, sizeof b->szTransfer);
  text = std::string(b->szFavKnownLabel) + ": \"Work  (C:)\"";
  std::strcpy(b->szTransfer, text.c_str());
  std::strcpy(b->szTransfer + text.size() + 1, (work + "\\").c_str());
  f.Command(trv::CMD_FROM_HOOK, 9);
  WCHECK_STR(f.TopLabels().c_str(), "Projects|");
  std::string said = Text(f.Item(IDC_STATUS_LINE));
  WCHECK(said.find("\"Work  (C:)\"") != std::string::npos && said.find("Recycle Bin") != std::string::npos);
  std::strcpy(b->szTransfer, b->szFavKnownLabel);
  f.Command(trv::CMD_FROM_HOOK, 9);
  WCHECK_STR(f.TopLabels().c_str(), "Projects|");
}

// The hook library asks to remove the favourite of a dialog's folder by the
// menu text; only a favourite of that name leading to that folder goes.
WTEST(ControlWindow, RemoveRequestTakesOnlyTheFavouriteOfThatFolder) {
  ControlFixture f;
  std::string docs = f.targets.MakeFolder("docs");
  std::string other = f.targets.MakeFolder("other");
  f.folder.MakeFolder("Docs.QZ00");  // a submenu named like the favourite
  f.folder.MakeFile("Docs.QZ00\\Inner.QZ00", "C:\\inner");
  f.folder.MakeFile("Docs.QZ01", other);  // a text favourite, another folder
  trv::CreateShortcut(docs.c_str(), f.folder.Path("Docs.lnk").c_str(), "ObranticVM 2");
  f.Store().Refresh();
  WCHECK_STR(f.TopLabels().c_str(), "Docs|Docs|Docs|");

  trv::SharedBlock* b = f.block.get();
  auto requestRemoval = [&](const std::string& folder) {
    std::memset(b->szTransfer, 0, sizeof b->szTransfer);
    std::string text = std::string(b->szFavKnownLabel) + ": \"Docs\"";
    std::strcpy(b->szTransfer, text.c_str());
    std::strcpy(b->szTransfer + text.size() + 1, folder.c_str());
    f.Command(trv::CMD_FROM_HOOK, 9);
  };
  requestRemoval(f.targets.Path("elsewhere\\"));
  requestRemoval(f.folder.Path("Docs.QZ00"));  // the submenu's own folder is no target
  WCHECK_STR(f.TopLabels().c_str(), "Docs|Docs|Docs|");
  requestRemoval(docs + "\\");
  WCHECK(wtest::Exists(f.folder.Path("Docs.QZ00\\Inner.QZ00")));
  WCHECK(wtest::Exists(f.folder.Path("Docs.QZ01")));
  WCHECK(!wtest::Exists(f.folder.Path("Docs.lnk")));
  WCHECK_STR(f.TopLabels().c_str(), "Docs|Docs|");
  requestRemoval(other);
  WCHECK(!wtest::Exists(f.folder.Path("Docs.QZ01")));
  WCHECK(wtest::Exists(f.folder.Path("Docs.QZ00")));
}

namespace {

// Every control of every page lies inside its page.
bool PagesWhole(ControlFixture& f) {
  bool whole = true;
  for (int tab = 1; tab <= f.dlg.PageCount(); ++tab) {
    HWND page = f.dlg.PageOnTab(tab)->hwnd();
    RECT client;
    GetClientRect(page, &client);
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r = ChildRect(page, c);
      if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) {
        std::printf("  page %d: control %d ends at %ld,%ld beyond %ld,%ld\n", tab, GetDlgCtrlID(c), r.right,
                    r.bottom, client.right, client.bottom);
        whole = false;
      }
    }
  }
  return whole;
}

}  // namespace

WTEST(ControlWindow, HeaderPanelAndMinimumSize) {
  ControlFixture f;
  ShowWindow(f.hwnd(), SW_SHOWNA);
  HWND toggle = f.Item(IDC_HEADER_TOGGLE);
  RECT tabs = ChildRect(f.hwnd(), f.Item(IDC_PAGE_TABS));
  int headerWidth = tabs.left;
  WCHECK(headerWidth > 20);
  WCHECK_STR(Text(toggle).c_str(), "<<");
  RECT before = WindowRect(f.hwnd());

  f.Command(IDC_HEADER_TOGGLE);
  RECT narrow = WindowRect(f.hwnd());
  WCHECK_STR(Text(toggle).c_str(), ">>");
  WCHECK_EQ(narrow.right - narrow.left, (before.right - before.left) - headerWidth);
  WCHECK_EQ(narrow.left, before.left);
  WCHECK_EQ(ChildRect(f.hwnd(), f.Item(IDC_PAGE_TABS)).left, 2);

  // Smallest size without the panel: at least 6 exit buttons wide and 16
  // high below the tabs, and every page whole, however large the font.
  RECT exitButton = ChildRect(f.hwnd(), f.Item(IDC_EXIT_BUTTON));
  int buttonWidth = exitButton.right - exitButton.left;
  int buttonHeight = exitButton.bottom - exitButton.top;
  SetWindowPos(f.hwnd(), nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
  RECT small = WindowRect(f.hwnd());
  WCHECK(small.right - small.left >= 6 * buttonWidth);
  WCHECK(small.bottom - small.top >= tabs.top + 16 * buttonHeight + 8);
  WCHECK(PagesWhole(f));
  int narrowWidth = small.right - small.left;

  // With the panel the minimum width grows by the panel and 3 pixels.
  f.Command(IDC_HEADER_TOGGLE);
  WCHECK_STR(Text(toggle).c_str(), "<<");
  SetWindowPos(f.hwnd(), nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
  small = WindowRect(f.hwnd());
  WCHECK(small.right - small.left >= narrowWidth + (headerWidth - 6) + 3);
  WCHECK_EQ(ChildRect(f.hwnd(), f.Item(IDC_PAGE_TABS)).left, headerWidth);
  WCHECK(PagesWhole(f));

  // A larger size is taken as asked; the buttons end 2 pixels from the right.
  SetWindowPos(f.hwnd(), nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
  RECT client;
  GetClientRect(f.hwnd(), &client);
  WCHECK_EQ(ChildRect(f.hwnd(), f.Item(IDC_HIDE_BUTTON)).right, client.right - 2);
  WCHECK_EQ(ChildRect(f.hwnd(), f.Item(IDC_STATUS_LINE)).bottom, client.bottom);
  WCHECK_EQ(ChildRect(f.hwnd(), f.Item(IDC_PAGE_TABS)).right, client.right - 2);
  RECT page = ChildRect(f.hwnd(), f.dlg.PageOnTab(1)->hwnd());
  WCHECK_EQ(page.left, headerWidth + 2);
  WCHECK_EQ(page.top, tabs.top + 22);
  // The size grip answers as the bottom-right border.
  POINT corner = {client.right - 3, client.bottom - 3};
  ClientToScreen(f.hwnd(), &corner);
  WCHECK_EQ(SendMessageA(f.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)),
            HTBOTTOMRIGHT);
}

namespace {

struct MonitorList {
  RECT work[8];
  int count = 0;
  int primary = -1;
};

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto* list = reinterpret_cast<MonitorList*>(context);
  MONITORINFO mi;
  mi.cbSize = sizeof mi;
  if (list->count < 8 && GetMonitorInfoA(monitor, &mi)) {
    if (mi.dwFlags & MONITORINFOF_PRIMARY) list->primary = list->count;
    list->work[list->count++] = mi.rcWork;
  }
  return TRUE;
}

bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

}  // namespace

// Run on a desktop of several monitors too (the two-monitor scenario does):
// the window comes back on each monitor it was left on.
WTEST(ControlWindow, ReopensWhereItWasElseOnThePrimary) {
  ControlFixture f;
  MonitorList monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&monitors));
  WCHECK(monitors.count >= 1 && monitors.primary >= 0);
  if (monitors.primary < 0) return;
  std::printf("  %d monitor(s)\n", monitors.count);
  f.Command(ID_TRAY_SHOW);
  RECT shown = WindowRect(f.hwnd());
  int w = shown.right - shown.left, h = shown.bottom - shown.top;
  for (int i = 0; i < monitors.count; ++i) {
    const RECT& work = monitors.work[i];
    // 10 pixels in from the corner where the window fits, else at the corner.
    int x = work.left + std::max(0L, std::min(10L, work.right - work.left - w));
    int y = work.top + std::max(0L, std::min(10L, work.bottom - work.top - h));
    SetWindowPos(f.hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    f.Command(IDC_HIDE_BUTTON);
    f.Command(ID_TRAY_SHOW);
    RECT again = WindowRect(f.hwnd());
    WCHECK(IsWindowVisible(f.hwnd()));
    WCHECK_EQ(again.left, x);
    WCHECK_EQ(again.top, y);
  }
  // Left where no monitor is now (the one it was on was taken away): it
  // shows again on the primary monitor, whole and with its size.
  for (const POINT& gone : {POINT{-30000, -30000}, POINT{30000, 200}}) {
    f.Command(IDC_HIDE_BUTTON);
    SetWindowPos(f.hwnd(), nullptr, gone.x, gone.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    f.Command(trv::CMD_FROM_HOOK, 2);
    RECT back = WindowRect(f.hwnd());
    WCHECK(IsWindowVisible(f.hwnd()));
    WCHECK(Inside(back, monitors.work[monitors.primary]));
    WCHECK_EQ(back.right - back.left, w);
    WCHECK_EQ(back.bottom - back.top, h);
  }
}

WTEST(ControlWindow, DeactivationLogsTheNewFolderOnce) {
  ControlFixture f;
  TheApp().configFolderCreated = true;
  SendMessageA(f.hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageA(f.hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
  std::string log = wtest::ReadWhole(f.folder.Path("INSTALL.LOG"));
  std::string expected = "\r\nNon-System File: \r\nFile Tree: " + f.folder.Root() + "\\*.*";
  WCHECK_STR(log.c_str(), expected.c_str());
  WCHECK(!TheApp().configFolderCreated);
  // The favourites were compiled on the way.
  WCHECK(f.block->favPoolOffset > 0);
}

WTEST(TrayMenu, FavouritesWithRecentSubmenu) {
  ControlFixture f(kNoHooks, "C:\\windows\\\r\nC:\\Tools\r\n");
  std::string work = f.targets.MakeFolder("Work");
  WCHECK(f.dlg.ConfigFolder() == f.folder.Root());
  WCHECK(f.Store().CreateFavorite("Work", work, nullptr) != nullptr);
  WCHECK_EQ(f.block->nRecent, 2);

  TrayFavoritesMenu menu;
  WCHECK(menu.Build(f.block.get(), [&](trv::SharedBlock* b) { return f.dlg.CompileFavorites(b); }));
  HMENU favorites = menu.menu();
  WCHECK(favorites != nullptr);
  // The favourite first, and the default item.
  char text[128] = "";
  GetMenuStringA(favorites, 0, text, sizeof text, MF_BYPOSITION);
  WCHECK_STR(text, "Work");
  WCHECK_EQ(GetMenuDefaultItem(favorites, TRUE, 0), 0u);
  UINT workId = GetMenuItemID(favorites, 0);
  std::string target;
  WCHECK(menu.FavoriteTarget(workId, &target));
  WCHECK_STR(target.c_str(), (work + "\\").c_str());
  WCHECK_EQ(menu.Classify(workId).kind, trv::TrayCommand::kFavorite);

  // The recent submenu stands right before the closing entry (id 1).
  int count = GetMenuItemCount(favorites);
  WCHECK(count >= 3);
  WCHECK_EQ(GetMenuItemID(favorites, count - 1), 1u);
  WCHECK(GetSubMenu(favorites, count - 2) == menu.recentMenu());
  GetMenuStringA(favorites, count - 2, text, sizeof text, MF_BYPOSITION);
  WCHECK_STR(text, framework::LoadResString(IDS_RECENT_SUBMENU).c_str());
  HMENU recent = menu.recentMenu();
  WCHECK_EQ(GetMenuItemCount(recent), 2);
  GetMenuStringA(recent, 0, text, sizeof text, MF_BYPOSITION);
  WCHECK_STR(text, "windows  (C:)");
  UINT second = GetMenuItemID(recent, 1);
  WCHECK(second != workId && second > 9);
  trv::TrayCommand command = menu.Classify(second);
  WCHECK_EQ(command.kind, trv::TrayCommand::kRecent);
  WCHECK_EQ(command.value, 1u);
  WCHECK(menu.RecentFolder(1, &target));
  WCHECK_STR(target.c_str(), "C:\\Tools");
  // An id past the entries shown is not a recent folder.
  WCHECK(menu.Classify(menu.recentBase() + 2).kind != trv::TrayCommand::kRecent);

  // The list the menu shows stays as it was built.
  std::strcpy(f.block->recentDirs[1], "C:\\elsewhere");
  WCHECK(menu.RecentFolder(1, &target));
  WCHECK_STR(target.c_str(), "C:\\Tools");
}

WTEST(TrayMenu, NoRecentSubmenuForAnEmptyList) {
  ControlFixture f;
  TrayFavoritesMenu menu;
  WCHECK(menu.Build(f.block.get(), [&](trv::SharedBlock* b) { return f.dlg.CompileFavorites(b); }));
  WCHECK(menu.recentMenu() == nullptr);
  WCHECK_EQ(menu.recentCount(), 0);
  int count = GetMenuItemCount(menu.menu());
  for (int i = 0; i < count; ++i) WCHECK(GetSubMenu(menu.menu(), i) == nullptr);

  // A compile that fails shows nothing.
  TrayFavoritesMenu failed;
  WCHECK(!failed.Build(f.block.get(), [](trv::SharedBlock*) { return 0u; }));
  WCHECK(failed.menu() == nullptr);
}

// Any process can write the block: a compiled region that does not check out
// never reaches the menu loader, even one the loader would take (an
// owner-drawn item would have the control window draw junk).
WTEST(TrayMenu, RegionThatDoesNotCheckOutShowsNothing) {
  ControlFixture f;
  WCHECK(f.Store().CreateFavorite("Work", f.targets.MakeFolder("Work"), nullptr) != nullptr);
  auto spoilt = [&](trv::SharedBlock* b) {
    uint32_t length = f.dlg.CompileFavorites(b);
    b->favMenu[8 + 1] = MFT_OWNERDRAW >> 8;  // the first item's type, after the 8-byte header
    return length;
  };
  TrayFavoritesMenu menu;
  WCHECK(!menu.Build(f.block.get(), spoilt));
  WCHECK(menu.menu() == nullptr);
}

WTEST(ControlWindow, KeysTextAndEndOfSession) {
  ControlFixture f;
  std::string work = f.targets.MakeFolder("Work");
  HTREEITEM item = f.Store().CreateFavorite("Work", work, nullptr);
  WCHECK(item != nullptr);
  f.Command(trv::CMD_FROM_HOOK, 1);
  HWND tree = f.Store().tree();
  TreeView_SelectItem(tree, item);
  SetFocus(tree);

  // Enter and Esc go to the focus window as keys: the tree edits the label and stops.
  f.Command(IDOK);
  WCHECK(TreeView_GetEditControl(tree) != nullptr);
  WCHECK(IsWindowVisible(f.hwnd()));
  f.Command(IDCANCEL);
  WCHECK(TreeView_GetEditControl(tree) == nullptr);
  WCHECK(IsWindowVisible(f.hwnd()));

  // WM_COMMAND 0 appends szTransfer to the favourites page's text box.
  HWND box = GetDlgItem(f.dlg.PageOnTab(1)->hwnd(), 1002);
  WCHECK(box != nullptr);
  SetWindowTextA(box, "first ");
  std::strcpy(f.block->szTransfer, "second");
  f.Command(0, 0);
  WCHECK_STR(Text(box).c_str(), "first second");

  // The end of the session saves and lets Windows go on.
  DeleteFileA(f.folder.Path("settings.cfg").c_str());
  WCHECK_EQ(SendMessageA(f.hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
  WCHECK(wtest::Exists(f.folder.Path("settings.cfg")));
}

WTEST(TrayIcon, ShownWhileTheProgramHasNoOtherWayIn) {
  HWND owner = CreateWindowA("STATIC", "tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
  struct {
    bool checked;
    uint32_t displayButtons;
    bool present;
  } cases[] = {
      {true, trv::DB_DEFAULT, true},
      {false, trv::DB_DEFAULT, false},         // the Favourites button leads to the program
      {false, 0, true},                        // nothing else does
      {false, trv::DB_TOPMOST, true},          // nor the stay-on-top button
      {false, trv::DB_EXPLORE_VERB, true},
      {false, trv::DB_ROLLUP, false},
      {true, 0, true},
  };
  TrayIcon icon;
  for (const auto& c : cases) {
    icon.Refresh(owner, c.checked, c.displayButtons);
    WCHECK_EQ(icon.present(), c.present);
  }
  icon.Remove();
  WCHECK(!icon.present());
  icon.Refresh(owner, true, 0);
  icon.Forget();
  WCHECK(!icon.present());
  icon.Refresh(owner, true, 0);  // added again
  WCHECK(icon.present());
  icon.Remove();
  DestroyWindow(owner);
}
