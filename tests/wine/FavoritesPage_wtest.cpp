// The favourites page inside a real control window, on a configuration
// folder of real files: initialisation, the description and the buttons it
// enables, every command with the dialogs it opens, the keys of the tree,
// and a change made outside the program.
#include "FavPageFixture.h"
#include "LinkFiles.h"

using namespace favpage;

WTEST(FavoritesPage, InitSettlesTheFolderLoadsAndDescribesTheFirstFavourite) {
  ControlWindow w(FillSample);
  WCHECK_STR(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK_EQ(w.block->nMaxRecent, 7);
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");
  WCHECK_STR(w.SelectedLabel(), "Alpha");
  WCHECK_STR(w.Description(), "Alpha\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\alpha");
  WCHECK_STR(w.Status(), S(IDS_STATUS_READY));
  WCHECK(w.MenuHolds("C:\\alpha"));
  WCHECK(w.tree().Watching());
  // The images follow the kinds; they come with the window's first show.
  WCHECK(TreeView_GetImageList(w.treeWnd(), TVSIL_NORMAL) == nullptr);
  ShowWindow(w.dlg.hwnd(), SW_SHOWNA);
  WCHECK(TreeView_GetImageList(w.treeWnd(), TVSIL_NORMAL) != nullptr);
  WCHECK_EQ(ImageList_GetImageCount(TreeView_GetImageList(w.treeWnd(), TVSIL_NORMAL)), 5);
}

WTEST(FavoritesPage, DescriptionAndCommandsFollowTheSelection) {
  ControlWindow w(FillSample);
  std::string docs = w.targets.Path("docs");
  struct Case {
    const char* label;
    std::string description;
    bool edit, rename;
  };
  const Case cases[] = {
      {"---", "---\r\n" + S(IDS_DESC_SEPARATOR) + "\r\n", false, false},
      {"Sub", "Sub\r\n" + S(IDS_DESC_SUBMENU) + "\r\n", false, true},
      {"Inner", "Inner\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\inner", true, true},
      {"Docs", "Docs\r\n" + S(IDS_DESC_FOLDER) + "\r\n" + docs, true, true},
      {"Alpha", "Alpha\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\alpha", true, true},
  };
  for (const Case& c : cases) {
    w.Select(c.label);
    WCHECK_STR(w.Description(), c.description);
    WCHECK_EQ(w.Enabled(IDC_FAV_EDIT), c.edit);
    WCHECK_EQ(w.Enabled(IDC_FAV_RENAME), c.rename);
    WCHECK(w.Enabled(IDC_FAV_DELETE));
    WCHECK(w.Enabled(IDC_FAV_DELETE_ALL));
  }
  // A shortcut that can no longer be read says so.
  w.Select("Alpha");
  w.cfg.MakeFile("Docs.lnk", "not a shortcut any more");
  w.Select("Docs");
  WCHECK_STR(w.Description(), "Docs\r\n" + S(IDS_DESC_FOLDER) + "\r\n" + S(IDS_DESC_UNREADABLE));

  TreeView_SelectItem(w.treeWnd(), nullptr);
  WCHECK_STR(w.Description(), "");
  for (int id : {IDC_FAV_EDIT, IDC_FAV_RENAME, IDC_FAV_DELETE}) WCHECK(!w.Enabled(id));
  WCHECK(w.Enabled(IDC_FAV_DELETE_ALL));
  WCHECK(w.Enabled(IDC_FAV_ADD));
}

WTEST(FavoritesPage, AnEmptyStoreOffersOnlyToAdd) {
  ControlWindow w;
  WCHECK_STR(w.TopLevel(), "");
  WCHECK_STR(w.Description(), "");
  for (int id : {IDC_FAV_EDIT, IDC_FAV_RENAME, IDC_FAV_DELETE, IDC_FAV_DELETE_ALL})
    WCHECK(!w.Enabled(id));
  for (int id : {IDC_FAV_ADD, IDC_FAV_NEW_SUBMENU, IDC_FAV_NEW_SEPARATOR, IDC_FAV_SHOW_MENU,
                 IDC_FAV_UPDATE_LINKS, IDC_FAV_CHOOSE_ROOT})
    WCHECK(w.Enabled(id));
}

WTEST(FavoritesPage, SeparatorSubmenuRenameAndDelete) {
  ControlWindow w(FillSample);
  w.Select("Alpha");
  w.Command(IDC_FAV_NEW_SEPARATOR);
  WCHECK_STR(w.Status(), S(IDS_STATUS_ADDED));
  WCHECK_STR(w.TopLevel(), "Alpha|---|---|Sub|Docs");
  WCHECK(wtest::Exists(w.cfg.Path("---.QZ01")) && wtest::Exists(w.cfg.Path("---.QZ02")));

  // A new submenu is named at once.
  w.Command(IDC_FAV_NEW_SUBMENU);
  HWND edit = TreeView_GetEditControl(w.treeWnd());
  WCHECK(edit != nullptr);
  WCHECK_STR(w.Status(), S(IDS_STATUS_ADDED));
  SetWindowTextA(edit, "Projects");
  TreeView_EndEditLabelNow(w.treeWnd(), FALSE);
  WCHECK_STR(w.TopLevel(), "Alpha|---|Projects|---|Sub|Docs");
  WCHECK(wtest::Exists(w.cfg.Path("Projects.QZ02")));
  WCHECK_STR(w.Status(), S(IDS_STATUS_READY));

  // Rename with the button; a colon is stored encoded.
  w.Select("Alpha");
  w.Command(IDC_FAV_RENAME);
  edit = TreeView_GetEditControl(w.treeWnd());
  WCHECK(edit != nullptr);
  SetWindowTextA(edit, "Alpha: 2");
  TreeView_EndEditLabelNow(w.treeWnd(), FALSE);
  WCHECK(wtest::Exists(w.cfg.Path("Alpha%3A 2.QZ00")));
  WCHECK_STR(w.SelectedLabel(), "Alpha: 2");
  WCHECK_STR(w.Description(), "Alpha: 2\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\alpha");

  // A name the file system refuses is reported and changes nothing.
  std::string told;
  HWND box = nullptr;
  std::vector<ModalDriver::Step> steps;
  AnswerMessageBox(steps, box, IDOK, &told);
  WCHECK(Drive(steps, [&] {
    HWND e = TreeView_EditLabel(w.treeWnd(), w.Find("Alpha: 2"));
    SetWindowTextA(e, "a<b");
    TreeView_EndEditLabelNow(w.treeWnd(), FALSE);
  }));
  WCHECK_STR(told, S(IDS_RENAME_FAILED));
  WCHECK_STR(w.SelectedLabel(), "Alpha: 2");

  // Separators keep their label; Return starts editing others.
  WCHECK(TreeView_EditLabel(w.treeWnd(), w.Find("---")) == nullptr);
  w.Select("Sub");
  SendMessageA(w.treeWnd(), WM_KEYDOWN, VK_RETURN, 0);
  WCHECK(TreeView_GetEditControl(w.treeWnd()) != nullptr);
  TreeView_EndEditLabelNow(w.treeWnd(), TRUE);

  // Delete with the key and with the button: to the Recycle Bin.
  w.Select("Projects");
  SendMessageA(w.treeWnd(), WM_KEYDOWN, VK_DELETE, 0);
  WCHECK(!wtest::Exists(w.cfg.Path("Projects.QZ02")));
  WCHECK_STR(w.Status(), S(IDS_STATUS_DELETED));
  w.Select("Sub");
  w.Command(IDC_FAV_DELETE);
  WCHECK(!wtest::Exists(w.cfg.Path("Sub.QZ04")));
  WCHECK(w.Find("Inner") == nullptr);
  WCHECK_STR(w.TopLevel(), "Alpha: 2|---|---|Docs");
}

WTEST(FavoritesPage, AddAndEditThroughTheItemDialog) {
  ControlWindow w(FillSample);
  std::string file = w.targets.MakeFile("notes.txt");
  HWND dialog = nullptr;

  w.Select("Alpha");
  WCHECK(Drive(ItemDialogSteps(dialog, "Notes", file.c_str(), IDOK),
               [&] { w.Command(IDC_FAV_ADD); }));
  WCHECK_STR(w.Status(), S(IDS_STATUS_ADDED));
  WCHECK_STR(w.TopLevel(), "Alpha|Notes|---|Sub|Docs");
  WCHECK_STR(w.SelectedLabel(), "Notes");
  WCHECK_STR(w.Description(), "Notes\r\n" + S(IDS_DESC_FILE) + "\r\n" + file);

  // Cancelled, from the button and from the Insert key.
  WCHECK(Drive(ItemDialogSteps(dialog, "X", "Y", IDCANCEL), [&] { w.Command(IDC_FAV_ADD); }));
  WCHECK_STR(w.Status(), S(IDS_STATUS_NOT_ADDED));
  WCHECK(Drive(ItemDialogSteps(dialog, "X", "Y", IDCANCEL),
               [&] { SendMessageA(w.treeWnd(), WM_KEYDOWN, VK_INSERT, 0); }));
  WCHECK_STR(w.TopLevel(), "Alpha|Notes|---|Sub|Docs");

  // Edit: the dialog shows the favourite; a target that does not exist makes a text favourite.
  std::string shown;
  WCHECK(Drive(ItemDialogSteps(dialog, "Gone", "C:\\gone\\for good", IDOK, &shown),
               [&] { w.Command(IDC_FAV_EDIT); }));
  WCHECK_STR(shown, "Notes|" + file);
  WCHECK(!wtest::Exists(w.cfg.Path("Notes.lnk")));
  WCHECK_STR(wtest::ReadWhole(w.cfg.Path("Gone.QZ01")), "C:\\gone\\for good");
  WCHECK_STR(w.Description(), "Gone\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\gone\\for good");

  // A double click edits too; a text favourite shows its text.
  NMHDR click = {w.treeWnd(), IDC_FAV_TREE, (UINT)NM_DBLCLK};
  WCHECK(Drive(ItemDialogSteps(dialog, nullptr, nullptr, IDCANCEL, &shown),
               [&] { SendMessageA(w.pageWnd(), WM_NOTIFY, IDC_FAV_TREE, (LPARAM)&click); }));
  WCHECK_STR(shown, "Gone|C:\\gone\\for good");
}

WTEST(FavoritesPage, DeleteAllAsksFirst) {
  ControlWindow w(FillSample);
  std::string told;
  HWND box = nullptr;
  std::vector<ModalDriver::Step> no;
  AnswerMessageBox(no, box, IDNO, &told);
  WCHECK(Drive(no, [&] { w.Command(IDC_FAV_DELETE_ALL); }));
  WCHECK_STR(told, S(IDS_CONFIRM_DELETE_ALL));
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");

  std::vector<ModalDriver::Step> yes;
  AnswerMessageBox(yes, box, IDYES, nullptr);
  WCHECK(Drive(yes, [&] { w.Command(IDC_FAV_DELETE_ALL); }));
  WCHECK_STR(w.TopLevel(), "");
  WCHECK(wtest::Exists(w.cfg.Path("settings.cfg")));
  WCHECK(!wtest::Exists(w.cfg.Path("Sub.QZ02")));
  WCHECK_STR(w.Status(), S(IDS_STATUS_DELETED));
  WCHECK_STR(w.Description(), "");
  WCHECK(!w.Enabled(IDC_FAV_DELETE_ALL));
}

WTEST(FavoritesPage, UpdateLinksPassesTheChosenMode) {
  ControlWindow w([](ControlWindow& c) {
    std::string gone = c.targets.MakeFolder("gone");
    trv::CreateShortcut(gone.c_str(), c.cfg.Path("Dead.lnk").c_str(), "ObranticVM 4");
  });
  RemoveDirectoryA(w.targets.Path("gone").c_str());
  HWND dialog = nullptr;
  // The second choice: dead shortcuts become text favourites.
  WCHECK(Drive({WaitDialog(dialog),
                [&] {
                  CheckRadioButton(dialog, IDC_LINKS_UPDATE_ONLY, IDC_LINKS_DELETE,
                                   IDC_LINKS_MAKE_TEXT);
                  Click(dialog, IDOK);
                  return true;
                },
                WaitGone(dialog)},
               [&] { w.Command(IDC_FAV_UPDATE_LINKS); }));
  WCHECK(!wtest::Exists(w.cfg.Path("Dead.lnk")));
  WCHECK_STR(wtest::ReadWhole(w.cfg.Path("Dead.QZ04")), w.targets.Path("gone"));
  WCHECK(w.Find("Dead") != nullptr);
}

WTEST(FavoritesPage, ShowMenuOpensTheChosenTargetWithItsParameters) {
  wtest::ScratchFolder out("page-menu");
  std::string ran = out.Path("ran.txt");
  ControlWindow w([&](ControlWindow& c) {
    c.cfg.MakeFile("Run.QZ00", "\"C:\\windows\\system32\\cmd.exe\" /c echo ran>" + ran);
  });
  HWND menu = nullptr;
  WCHECK(Drive({[&] { return (menu = VisibleMenu()) != nullptr; },
                [&] {
                  PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
                  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
                  return true;
                }},
               [&] { w.Command(IDC_FAV_SHOW_MENU); }));
  WCHECK(PumpUntil([&] { return wtest::Exists(ran); }, 10000));
  WCHECK_STR(w.Status(), S(IDS_STATUS_READY));
}

WTEST(FavoritesPage, AChangeFromOutsideReloadsOnceAndRecompiles) {
  ControlWindow w(FillSample);
  WCHECK(!w.MenuHolds("C:\\zed"));
  w.cfg.MakeFile("Zed.QZ09", "C:\\zed");
  WCHECK(PumpUntil([&] { return w.tree().outsideReloads() >= 1; }, kReloadLimitMs));
  PumpUntil(nullptr, 1500);
  WCHECK_EQ(w.tree().outsideReloads(), 1);
  WCHECK(w.Find("Zed") != nullptr);
  WCHECK(w.MenuHolds("C:\\zed"));
}

WTEST(FavoritesPage, TemplateTextsFitAndTheLayoutStretches) {
  ControlWindow w(FillSample);
  std::vector<std::string> clipped = wtest::ClippedTexts(w.pageWnd());
  for (const std::string& c : clipped) std::printf("  clipped: %s\n", c.c_str());
  WCHECK(clipped.empty());

  MoveWindow(w.pageWnd(), 0, 0, 620, 420, TRUE);
  RECT client, tree, description;
  GetClientRect(w.pageWnd(), &client);
  GetWindowRect(w.treeWnd(), &tree);
  GetWindowRect(w.page->Item(IDC_FAV_DESCRIPTION), &description);
  MapWindowPoints(nullptr, w.pageWnd(), (POINT*)&tree, 2);
  MapWindowPoints(nullptr, w.pageWnd(), (POINT*)&description, 2);
  WCHECK_EQ(tree.right, client.right - 4);
  WCHECK_EQ(tree.bottom, client.bottom - 4);
  WCHECK_EQ(description.bottom, client.bottom - 4);
  WCHECK(description.right < tree.left);
}

// A favourite the store refuses is never reported as added, and an edit that
// fails says so: the store's reason in a box, the status line honest.
WTEST(FavoritesPage, FailuresSaySoWithTheStoresReason) {
  ControlWindow w(FillSample);
  HWND dialog = nullptr, box = nullptr;
  std::string told;
  w.Select("Alpha");
  std::vector<ModalDriver::Step> add = ItemDialogSteps(dialog, "a<b", "C:\\nowhere", IDOK);
  AnswerMessageBox(add, box, IDOK, &told);
  WCHECK(Drive(add, [&] { w.Command(IDC_FAV_ADD); }));
  WCHECK_STR(told, S(IDS_ADD_FAILED) + "\n\n" + S(IDS_STORE_FILE_REFUSED));
  WCHECK_STR(w.Status(), S(IDS_STATUS_NOT_ADDED));
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");

  told.clear();
  w.Select("Alpha");
  std::vector<ModalDriver::Step> edit = ItemDialogSteps(dialog, "Al|pha", "C:\\other", IDOK);
  AnswerMessageBox(edit, box, IDOK, &told);
  WCHECK(Drive(edit, [&] { w.Command(IDC_FAV_EDIT); }));
  WCHECK_STR(told, S(IDS_EDIT_FAILED) + "\n\n" + S(IDS_STORE_FILE_REFUSED));
  WCHECK_STR(w.Status(), S(IDS_STATUS_NOT_CHANGED));
  WCHECK_STR(wtest::ReadWhole(w.cfg.Path("Alpha.QZ00")), "C:\\alpha");
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");

  WCHECK(Drive(ItemDialogSteps(dialog, "Alpha", "C:\\beta", IDOK), [&] { w.Command(IDC_FAV_EDIT); }));
  WCHECK_STR(w.Status(), S(IDS_STATUS_CHANGED));
  WCHECK_STR(wtest::ReadWhole(w.cfg.Path("Alpha.QZ00")), "C:\\beta");
}

// Confirming the edit dialog as it was opened changes nothing on disk: not a
// typed target longer than 259 characters, not what a shortcut holds besides
// its target.
WTEST(FavoritesPage, ConfirmingAnEditUnchangedChangesNothing) {
  std::string longText = "\"C:\\Program Files\\Tool\\tool.exe\" " + std::string(237, 'p');
  ControlWindow w([&](ControlWindow& c) {
    c.cfg.MakeFile("Long.QZ00", longText);
    wtest::MakeRichLink(c.cfg.Path("Rich.lnk"), c.targets.MakeFolder("docs"), "-v --x",
                        c.targets.Root(), "C:\\windows\\notepad.exe", "ObranticVM 1");
  });
  HWND dialog = nullptr;
  std::string shown;
  for (const char* name : {"Long.QZ00", "Rich.lnk"}) {
    std::string path = w.cfg.Path(name);
    std::string before = wtest::ReadWhole(path);
    w.Select(std::string(name).substr(0, 4));
    WCHECK(Drive(ItemDialogSteps(dialog, nullptr, nullptr, IDOK, &shown),
                 [&] { w.Command(IDC_FAV_EDIT); }));
    WCHECK(wtest::ReadWhole(path) == before);
    WCHECK_STR(w.Status(), S(IDS_STATUS_NOT_CHANGED));
  }
  WCHECK_STR(shown, "Rich|" + w.targets.Path("docs"));
  WCHECK_STR(wtest::LinkDetails(w.cfg.Path("Rich.lnk")),
                w.targets.Path("docs") + "|-v --x|" + w.targets.Root() +
                    "|C:\\windows\\notepad.exe,2");
  WCHECK_STR(w.TopLevel(), "Long|Rich");
}

// While the edit dialog is open, the favourite it edits stays in the tree:
// a change from outside and a request from a file dialog wait until the
// dialog is closed. The edit then never reaches another favourite.
WTEST(FavoritesPage, ReloadsAndRequestsWaitForTheEditDialog) {
  ControlWindow w(FillSample);
  std::string zed = w.targets.MakeFolder("zed");
  w.Select("Alpha");
  HWND dialog = nullptr, box = nullptr;
  std::string told;
  int ticks = 0;
  std::vector<ModalDriver::Step> steps = {
      WaitDialog(dialog),
      [&] {
        // The user renames the favourite in Explorer; a file dialog adds one.
        MoveFileA(w.cfg.Path("Alpha.QZ00").c_str(), w.cfg.Path("Beta.QZ00").c_str());
        PostMessageA(w.treeWnd(), CDragTreeCtrl::kMsgStoreChanged, 0, 0);
        w.PostFavoriteRequest(true, "Zed", zed);
        return true;
      },
      [&] { return ++ticks > 6; },  // the loop of the dialog has run them
      [&] {
        SetDlgItemTextA(dialog, IDC_ITEM_TARGET, "C:\\edited");
        Click(dialog, IDOK);
        return true;
      },
      WaitGone(dialog)};
  AnswerMessageBox(steps, box, IDOK, &told);
  WCHECK(Drive(steps, [&] { w.Command(IDC_FAV_EDIT); }));
  WCHECK_STR(told, S(IDS_EDIT_FAILED) + "\n\n" + S(IDS_STORE_FILE_REFUSED));
  WCHECK(PumpUntil([&] { return w.Find("Zed") && w.Find("Beta"); }, kReloadLimitMs));
  WCHECK_STR(wtest::ReadWhole(w.cfg.Path("Beta.QZ00")), "C:\\alpha");
  WCHECK(!wtest::Exists(w.cfg.Path("Alpha.QZ00")));
  WCHECK(w.Find("Alpha") == nullptr);
  WCHECK_STR(w.TopLevel(), "Beta|---|Sub|Docs|Zed");
}

// The status line speaks of the tab in front: the favourites hint goes with
// its page, and what the page does meanwhile does not bring it back.
WTEST(FavoritesPage, TheStatusLineSpeaksOfTheTabInFront) {
  ControlWindow w(FillSample);
  w.dlg.BuildForShow();  // as the window's first show does
  HWND tabs = GetDlgItem(w.dlg.hwnd(), IDC_PAGE_TABS);
  auto showTab = [&](int tab) {
    SendMessageA(tabs, TCM_SETCURSEL, tab - 1, 0);
    NMHDR change = {tabs, IDC_PAGE_TABS, (UINT)TCN_SELCHANGE};
    SendMessageA(w.dlg.hwnd(), WM_NOTIFY, IDC_PAGE_TABS, (LPARAM)&change);
  };
  const UINT texts[] = {IDS_STATUS_READY, IDS_STATUS_SETTINGS_TAB, IDS_STATUS_OPTIONS_TAB,
                        IDS_STATUS_KEYS_TAB, IDS_STATUS_EXCEPTIONS_TAB};
  for (int tab : {2, 3, 4, 5, 1}) {
    showTab(tab);
    WCHECK_STR(w.Status(), S(texts[tab - 1]));
  }
  showTab(2);
  w.PostFavoriteRequest(true, "Zed", w.targets.MakeFolder("zed"));
  WCHECK(PumpUntil([&] { return w.Find("Zed") != nullptr; }, kReloadLimitMs));
  WCHECK_STR(w.Status(), S(IDS_STATUS_SETTINGS_TAB));
  showTab(1);
  WCHECK_STR(w.Status(), S(IDS_STATUS_READY));
}
