// The favourites page inside a real control window, on a configuration
// folder of real files: initialisation, the description and the buttons it
// enables, every command with the dialogs it opens (driven from a timer on
// this thread), the keys of the tree, the switch to another configuration
// folder, and a change made outside the program.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ConfigFolder.h"
#include "DialogDriver.h"
#include "FavTree.h"
#include "FavoritesDlg.h"
#include "ScratchFolder.h"
#include "Shortcuts.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"
#include "dialogs/FavoritesDlg_ids.h"
#include "dialogs/ItemDlg_ids.h"
#include "dialogs/TrevixDlg_ids.h"
#include "dialogs/UpdateLinksDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using wtest::Click;
using wtest::ItemText;
using wtest::ModalDriver;

#define WCHECK_STRING(a, b)                       \
  do {                                            \
    std::string held_a_ = (a), held_b_ = (b);     \
    WCHECK_STR(held_a_.c_str(), held_b_.c_str()); \
  } while (0)

namespace {

constexpr DWORD kReloadLimitMs = 5000;
constexpr int kMessageBoxText = 0xFFFF;  // the static of a message box

std::string S(UINT id) { return framework::LoadResString(id); }

void IgnoreShortcutMessage(HWND, const char*) {}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  framework::SetResourceModule(wtest::UseTrvRes());
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  OleInitialize(nullptr);
  trv::SetShortcutMessageFn(IgnoreShortcutMessage);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, folder);
  TheApp().programFolder = std::string(folder) + "\\";
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    if (GetTickCount() - start >= ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// A settings file that passes the configuration-folder test; no title-bar
// buttons, so that no hooks are installed.
std::string SettingsText(int maxRecent) {
  return "nMaxRecent = " + std::to_string(maxRecent) +
         "\r\nnPixelsLeft = 0\r\nCurrentDir = C:\\\r\nDisplayButtons = 0\r\n";
}

// The control window, hidden, on a configuration folder made by `fill`.
struct ControlWindow {
  wtest::ScratchFolder cfg{"page-cfg"};
  wtest::ScratchFolder targets{"page-targets"};
  std::unique_ptr<trv::SharedBlock> block{new trv::SharedBlock()};
  CTrevixDlg dlg;
  CFavoritesDlg* page = nullptr;

  explicit ControlWindow(const std::function<void(ControlWindow&)>& fill = nullptr) {
    Setup();
    cfg.MakeFile("settings.cfg", SettingsText(7));
    if (fill) fill(*this);
    TheApp().block = block.get();
    TheApp().configOverride = cfg.Root();
    WCHECK(dlg.Create(nullptr));
    page = dynamic_cast<CFavoritesDlg*>(dlg.PageOnTab(1));
    WCHECK(page != nullptr);
  }
  ~ControlWindow() {
    dlg.Destroy();
    TheApp().block = nullptr;
  }

  HWND pageWnd() const { return page->hwnd(); }
  HWND treeWnd() const { return page->Item(IDC_FAV_TREE); }
  trv::FavTree Tree() const { return trv::FavTree(treeWnd()); }
  CDragTreeCtrl& tree() const { return page->tree(); }
  std::string Status() const { return ItemText(dlg.hwnd(), IDC_STATUS_LINE); }
  std::string Description() const { return ItemText(pageWnd(), IDC_FAV_DESCRIPTION); }
  bool Enabled(int id) const { return IsWindowEnabled(page->Item(id)) != FALSE; }
  void Command(int id) {
    SendMessageA(pageWnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->Item(id));
  }
  HTREEITEM Find(const std::string& label, HTREEITEM parent = nullptr) const {
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) {
      if (t.Get(c).label == label) return c;
      if (HTREEITEM inner = Find(label, c)) return inner;
    }
    return nullptr;
  }
  void Select(const std::string& label) { TreeView_SelectItem(treeWnd(), Find(label)); }
  std::string SelectedLabel() const {
    HTREEITEM s = TreeView_GetSelection(treeWnd());
    return s ? Tree().Get(s).label : std::string();
  }
  // Labels of the top level in display order.
  std::string TopLevel() const {
    std::string out;
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(nullptr); c; c = t.Next(c))
      out += (out.empty() ? "" : "|") + t.Get(c).label;
    return out;
  }
  // The path table of the compiled menu holds `text`.
  bool MenuHolds(const std::string& text) const {
    int32_t t = block->favPoolOffset;
    if (t <= 0 || t >= trv::kFavMenuSize) return false;
    const char* table = (const char*)block->favMenu + t;
    size_t size = trv::kFavMenuSize - t;
    // The table starts with "0123456789", unterminated.
    for (size_t i = 10; i < size && table[i]; i += std::strlen(table + i) + 1)
      if (text == table + i) return true;
    return false;
  }
};

// A step that waits for a dialog of this thread and remembers it.
ModalDriver::Step WaitDialog(HWND& found) {
  return [&found] {
    std::vector<HWND> dialogs = wtest::ThreadDialogs();
    if (dialogs.empty()) return false;
    found = dialogs.front();
    return true;
  };
}

// The visible menu window, or null.
HWND VisibleMenu() {
  for (HWND m = FindWindowExA(nullptr, nullptr, "#32768", nullptr); m;
       m = FindWindowExA(nullptr, m, "#32768", nullptr))
    if (IsWindowVisible(m)) return m;
  return nullptr;
}

ModalDriver::Step WaitGone(HWND& dialog) {
  return [&dialog] { return !IsWindow(dialog); };
}

// Steps answering a message box with `button` once it shows; its text into *text.
void AnswerMessageBox(std::vector<ModalDriver::Step>& steps, HWND& box, int button,
                      std::string* text) {
  steps.push_back(WaitDialog(box));
  steps.push_back([&box, button, text] {
    if (text) *text = ItemText(box, kMessageBoxText);
    Click(box, button);
    return true;
  });
  steps.push_back(WaitGone(box));
}

// Runs `command` with the steps driving what it opens; true when all steps ran.
bool Drive(std::vector<ModalDriver::Step> steps, const std::function<void()>& command) {
  ModalDriver driver(std::move(steps));
  command();
  driver.Pump();
  return driver.Finished();
}

// Steps filling the item dialog and ending it with `button`; what it showed first into *shown.
std::vector<ModalDriver::Step> ItemDialogSteps(HWND& dialog, const char* name, const char* target,
                                               int button, std::string* shown = nullptr) {
  return {WaitDialog(dialog),
          [&dialog, name, target, button, shown] {
            if (shown)
              *shown = ItemText(dialog, IDC_ITEM_NAME) + "|" + ItemText(dialog, IDC_ITEM_TARGET);
            if (name) SetDlgItemTextA(dialog, IDC_ITEM_NAME, name);
            if (target) SetDlgItemTextA(dialog, IDC_ITEM_TARGET, target);
            Click(dialog, button);
            return true;
          },
          WaitGone(dialog)};
}

void FillSample(ControlWindow& w) {
  w.cfg.MakeFile("Alpha.QZ00", "C:\\alpha");
  w.cfg.MakeFile("---.QZ01", "---");
  w.cfg.MakeFolder("Sub.QZ02");
  w.cfg.MakeFile("Sub.QZ02\\Inner.QZ00", "C:\\inner");
  std::string docs = w.targets.MakeFolder("docs");
  trv::CreateShortcut(docs.c_str(), w.cfg.Path("Docs.lnk").c_str(), "ObranticVM 3");
}

}  // namespace

WTEST(FavoritesPage, InitSettlesTheFolderLoadsAndDescribesTheFirstFavourite) {
  ControlWindow w(FillSample);
  WCHECK_STRING(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK_EQ(w.block->nMaxRecent, 7);
  WCHECK_STRING(w.TopLevel(), "Alpha|---|Sub|Docs");
  WCHECK_STRING(w.SelectedLabel(), "Alpha");
  WCHECK_STRING(w.Description(), "Alpha\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\alpha");
  WCHECK_STRING(w.Status(), S(IDS_STATUS_READY));
  WCHECK(w.MenuHolds("C:\\alpha"));
  WCHECK(w.tree().Watching());
  // The images follow the kinds.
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
    WCHECK_STRING(w.Description(), c.description);
    WCHECK_EQ(w.Enabled(IDC_FAV_EDIT), c.edit);
    WCHECK_EQ(w.Enabled(IDC_FAV_RENAME), c.rename);
    WCHECK(w.Enabled(IDC_FAV_DELETE));
    WCHECK(w.Enabled(IDC_FAV_DELETE_ALL));
  }
  // A shortcut that can no longer be read says so.
  w.Select("Alpha");
  w.cfg.MakeFile("Docs.lnk", "not a shortcut any more");
  w.Select("Docs");
  WCHECK_STRING(w.Description(), "Docs\r\n" + S(IDS_DESC_FOLDER) + "\r\n" + S(IDS_DESC_UNREADABLE));

  TreeView_SelectItem(w.treeWnd(), nullptr);
  WCHECK_STRING(w.Description(), "");
  for (int id : {IDC_FAV_EDIT, IDC_FAV_RENAME, IDC_FAV_DELETE}) WCHECK(!w.Enabled(id));
  WCHECK(w.Enabled(IDC_FAV_DELETE_ALL));
  WCHECK(w.Enabled(IDC_FAV_ADD));
}

WTEST(FavoritesPage, AnEmptyStoreOffersOnlyToAdd) {
  ControlWindow w;
  WCHECK_STRING(w.TopLevel(), "");
  WCHECK_STRING(w.Description(), "");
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
  WCHECK_STRING(w.Status(), S(IDS_STATUS_ADDED));
  WCHECK_STRING(w.TopLevel(), "Alpha|---|---|Sub|Docs");
  WCHECK(wtest::Exists(w.cfg.Path("---.QZ01")) && wtest::Exists(w.cfg.Path("---.QZ02")));

  // A new submenu is named at once.
  w.Command(IDC_FAV_NEW_SUBMENU);
  HWND edit = TreeView_GetEditControl(w.treeWnd());
  WCHECK(edit != nullptr);
  WCHECK_STRING(w.Status(), S(IDS_STATUS_ADDED));
  SetWindowTextA(edit, "Projects");
  TreeView_EndEditLabelNow(w.treeWnd(), FALSE);
  WCHECK_STRING(w.TopLevel(), "Alpha|---|Projects|---|Sub|Docs");
  WCHECK(wtest::Exists(w.cfg.Path("Projects.QZ02")));
  WCHECK_STRING(w.Status(), S(IDS_STATUS_READY));

  // Rename with the button; a colon is stored encoded.
  w.Select("Alpha");
  w.Command(IDC_FAV_RENAME);
  edit = TreeView_GetEditControl(w.treeWnd());
  WCHECK(edit != nullptr);
  SetWindowTextA(edit, "Alpha: 2");
  TreeView_EndEditLabelNow(w.treeWnd(), FALSE);
  WCHECK(wtest::Exists(w.cfg.Path("Alpha%3A 2.QZ00")));
  WCHECK_STRING(w.SelectedLabel(), "Alpha: 2");
  WCHECK_STRING(w.Description(), "Alpha: 2\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\alpha");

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
  WCHECK_STRING(told, S(IDS_RENAME_FAILED));
  WCHECK_STRING(w.SelectedLabel(), "Alpha: 2");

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
  WCHECK_STRING(w.Status(), S(IDS_STATUS_DELETED));
  w.Select("Sub");
  w.Command(IDC_FAV_DELETE);
  WCHECK(!wtest::Exists(w.cfg.Path("Sub.QZ04")));
  WCHECK(w.Find("Inner") == nullptr);
  WCHECK_STRING(w.TopLevel(), "Alpha: 2|---|---|Docs");
}

WTEST(FavoritesPage, AddAndEditThroughTheItemDialog) {
  ControlWindow w(FillSample);
  std::string file = w.targets.MakeFile("notes.txt");
  HWND dialog = nullptr;

  w.Select("Alpha");
  WCHECK(Drive(ItemDialogSteps(dialog, "Notes", file.c_str(), IDOK),
               [&] { w.Command(IDC_FAV_ADD); }));
  WCHECK_STRING(w.Status(), S(IDS_STATUS_ADDED));
  WCHECK_STRING(w.TopLevel(), "Alpha|Notes|---|Sub|Docs");
  WCHECK_STRING(w.SelectedLabel(), "Notes");
  WCHECK_STRING(w.Description(), "Notes\r\n" + S(IDS_DESC_FILE) + "\r\n" + file);

  // Cancelled, from the button and from the Insert key.
  WCHECK(Drive(ItemDialogSteps(dialog, "X", "Y", IDCANCEL), [&] { w.Command(IDC_FAV_ADD); }));
  WCHECK_STRING(w.Status(), S(IDS_STATUS_NOT_ADDED));
  WCHECK(Drive(ItemDialogSteps(dialog, "X", "Y", IDCANCEL),
               [&] { SendMessageA(w.treeWnd(), WM_KEYDOWN, VK_INSERT, 0); }));
  WCHECK_STRING(w.TopLevel(), "Alpha|Notes|---|Sub|Docs");

  // Edit: the dialog shows the favourite; a target that does not exist makes a text favourite.
  std::string shown;
  WCHECK(Drive(ItemDialogSteps(dialog, "Gone", "C:\\gone\\for good", IDOK, &shown),
               [&] { w.Command(IDC_FAV_EDIT); }));
  WCHECK_STRING(shown, "Notes|" + file);
  WCHECK(!wtest::Exists(w.cfg.Path("Notes.lnk")));
  WCHECK_STRING(wtest::ReadWhole(w.cfg.Path("Gone.QZ01")), "C:\\gone\\for good");
  WCHECK_STRING(w.Description(), "Gone\r\n" + S(IDS_DESC_TEXT) + "\r\nC:\\gone\\for good");

  // A double click edits too; a text favourite shows its text.
  NMHDR click = {w.treeWnd(), IDC_FAV_TREE, (UINT)NM_DBLCLK};
  WCHECK(Drive(ItemDialogSteps(dialog, nullptr, nullptr, IDCANCEL, &shown),
               [&] { SendMessageA(w.pageWnd(), WM_NOTIFY, IDC_FAV_TREE, (LPARAM)&click); }));
  WCHECK_STRING(shown, "Gone|C:\\gone\\for good");
}

WTEST(FavoritesPage, DeleteAllAsksFirst) {
  ControlWindow w(FillSample);
  std::string told;
  HWND box = nullptr;
  std::vector<ModalDriver::Step> no;
  AnswerMessageBox(no, box, IDNO, &told);
  WCHECK(Drive(no, [&] { w.Command(IDC_FAV_DELETE_ALL); }));
  WCHECK_STRING(told, S(IDS_CONFIRM_DELETE_ALL));
  WCHECK_STRING(w.TopLevel(), "Alpha|---|Sub|Docs");

  std::vector<ModalDriver::Step> yes;
  AnswerMessageBox(yes, box, IDYES, nullptr);
  WCHECK(Drive(yes, [&] { w.Command(IDC_FAV_DELETE_ALL); }));
  WCHECK_STRING(w.TopLevel(), "");
  WCHECK(wtest::Exists(w.cfg.Path("settings.cfg")));
  WCHECK(!wtest::Exists(w.cfg.Path("Sub.QZ02")));
  WCHECK_STRING(w.Status(), S(IDS_STATUS_DELETED));
  WCHECK_STRING(w.Description(), "");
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
  WCHECK_STRING(wtest::ReadWhole(w.cfg.Path("Dead.QZ04")), w.targets.Path("gone"));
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
  WCHECK_STRING(w.Status(), S(IDS_STATUS_READY));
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

namespace {

// Runs command 1010 choosing `folder` in the folder chooser (cancelling it
// when empty), then answering a message box with `answer` when one shows.
// *told receives the box's text, empty when none showed.
bool ChooseRoot(ControlWindow& w, const std::string& folder, int answer, std::string* told) {
  told->clear();
  HWND chooser = nullptr, box = nullptr;
  std::vector<ModalDriver::Step> steps = {
      WaitDialog(chooser),
      [&] {
        if (!folder.empty()) SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, (LPARAM)folder.c_str());
        Click(chooser, folder.empty() ? IDCANCEL : IDOK);
        return true;
      },
      WaitGone(chooser),
      // Whatever shows next is the command's message box.
      [&] {
        std::vector<HWND> dialogs = wtest::ThreadDialogs();
        if (!dialogs.empty()) {
          box = dialogs.front();
          *told = ItemText(box, kMessageBoxText);
          Click(box, answer);
        }
        return true;
      }};
  return Drive(steps, [&] { w.Command(IDC_FAV_CHOOSE_ROOT); });
}

}  // namespace

WTEST(FavoritesPage, SwitchingToAnEmptyFolderOffersTheCopy) {
  ControlWindow w(FillSample);
  wtest::ScratchFolder copied("page-new-root"), fresh("page-fresh-root");
  std::string told;

  WCHECK(ChooseRoot(w, copied.Root(), IDYES, &told));
  WCHECK_STRING(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STRING(w.dlg.ConfigFolder(), copied.Root());
  WCHECK_STRING(w.tree().root(), copied.Root());
  WCHECK_STRING(ReadCfgDir(), copied.Root());
  WCHECK(wtest::Exists(copied.Path("settings.cfg")));
  WCHECK_STRING(wtest::ReadWhole(copied.Path("Sub.QZ02\\Inner.QZ00")), "C:\\inner");
  WCHECK_STRING(w.TopLevel(), "Alpha|---|Sub|Docs");
  WCHECK(w.tree().Watching());
  // The old folder stays as it was.
  WCHECK(wtest::Exists(w.cfg.Path("Alpha.QZ00")));

  // Answered No: an empty store, with the settings written there.
  WCHECK(ChooseRoot(w, fresh.Root(), IDNO, &told));
  WCHECK_STRING(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STRING(w.dlg.ConfigFolder(), fresh.Root());
  WCHECK_STRING(w.TopLevel(), "");
  WCHECK(wtest::Exists(fresh.Path("settings.cfg")));
  WCHECK_STRING(w.Description(), "");
}

WTEST(FavoritesPage, SwitchingToAConfigurationFolderOrRefusingAnyOther) {
  ControlWindow w(FillSample);
  wtest::ScratchFolder settingsOnly("page-settings-only"), config("page-config"),
      other("page-other");
  settingsOnly.MakeFile("settings.cfg", SettingsText(3));
  config.MakeFile("settings.cfg", SettingsText(5));
  config.MakeFile("Other.QZ00", "C:\\other");
  other.MakeFile("letter.txt", "Dear ...");
  other.MakeFile("settings.cfg", "nMaxRecent = 2\r\n");
  std::string told;

  // Not a configuration folder: refused, nothing changes.
  WCHECK(ChooseRoot(w, other.Root(), IDOK, &told));
  WCHECK_STRING(told, S(IDS_ROOT_REFUSED));
  WCHECK_STRING(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK_STRING(w.TopLevel(), "Alpha|---|Sub|Docs");

  // Cancelled, or the folder in use (even before its settings were first
  // saved): nothing asked, nothing changes.
  WCHECK(ChooseRoot(w, "", IDOK, &told));
  WCHECK_STRING(told, "");
  WCHECK_STRING(w.dlg.ConfigFolder(), w.cfg.Root());
  DeleteFileA(w.cfg.Path("settings.cfg").c_str());
  WCHECK(ChooseRoot(w, w.cfg.Root(), IDOK, &told));
  WCHECK_STRING(told, "");
  WCHECK_STRING(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK(!wtest::Exists(w.cfg.Path("settings.cfg")));

  // A configuration folder: switched to without a question, its settings loaded.
  WCHECK(ChooseRoot(w, config.Root(), IDOK, &told));
  WCHECK_STRING(told, "");
  WCHECK_STRING(w.dlg.ConfigFolder(), config.Root());
  WCHECK_EQ(w.block->nMaxRecent, 5);
  WCHECK_STRING(w.TopLevel(), "Other");

  // Only a settings file: the copy is offered; its settings are the ones loaded.
  WCHECK(ChooseRoot(w, settingsOnly.Root(), IDNO, &told));
  WCHECK_STRING(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STRING(w.dlg.ConfigFolder(), settingsOnly.Root());
  WCHECK_EQ(w.block->nMaxRecent, 3);
  WCHECK_STRING(w.TopLevel(), "");
}
