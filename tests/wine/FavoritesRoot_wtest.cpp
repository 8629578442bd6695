// "Change folder..." of the favourites page inside a real control window:
// the folder chooser driven from a timer, the copy offered for an empty
// folder, the configuration-folder test, the refusal of any other folder.
#include "CrashCut.h"
#include "FavPageFixture.h"
#include "RootSwitch.h"
#include "SettingsFile.h"
#include "Settings_win.h"

using namespace favpage;

using wtest::Listing;

namespace {

std::string LastName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::string TreeLabel(HWND tree, HTREEITEM item) {
  char label[MAX_PATH] = "";
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = label;
  tv.cchTextMax = MAX_PATH;
  return item && TreeView_GetItem(tree, &tv) ? label : "";
}

// Selects `folder` in the chooser as clicks would; true once its tree's
// selected item is that folder. The chooser walks to its start folder (the
// current root, in the temp folder) by itself, but in Wine that walk now and
// then stops at an ancestor (seen: at "root", the profile folder), and
// sending BFFM_SETSELECTION again makes it walk the whole path from the
// desktop each time, which on a loaded machine never settled. So from
// whatever is selected the nearest item that names a folder on the way to
// `folder` is opened and its next folder selected, one level a look.
std::string chooserSeen;  // what the chooser showed at the last look

bool ChooserShows(HWND chooser, const std::string& folder) {
  HWND tree = FindWindowExA(chooser, nullptr, WC_TREEVIEWA, nullptr);
  chooserSeen = "no tree";
  if (!tree) return false;
  HTREEITEM selected = TreeView_GetSelection(tree);
  std::string name = LastName(folder), label = TreeLabel(tree, selected);
  chooserSeen = "selected \"" + label + "\" under \"" + TreeLabel(tree, TreeView_GetParent(tree, selected)) +
                "\", " + std::to_string(TreeView_GetCount(tree)) + " items";
  if (lstrcmpiA(label.c_str(), name.c_str()) == 0) return true;
  // The folders on the way, below the drive: "users", "root", "Temp", ...
  std::vector<std::string> way;
  for (size_t at = folder.find('\\'); at != std::string::npos;) {
    size_t next = folder.find('\\', at + 1);
    way.push_back(folder.substr(at + 1, next == std::string::npos ? next : next - at - 1));
    at = next;
  }
  for (HTREEITEM item = selected; item; item = TreeView_GetParent(tree, item)) {
    std::string here = TreeLabel(tree, item);
    size_t k = way.size();
    while (k > 0 && lstrcmpiA(way[k - 1].c_str(), here.c_str()) != 0) --k;
    if (k == 0 || k == way.size()) continue;
    TreeView_Expand(tree, item, TVE_EXPAND);
    for (HTREEITEM c = TreeView_GetChild(tree, item); c; c = TreeView_GetNextSibling(tree, c))
      if (lstrcmpiA(TreeLabel(tree, c).c_str(), way[k].c_str()) == 0) {
        TreeView_SelectItem(tree, c);
        break;
      }
    break;
  }
  return lstrcmpiA(TreeLabel(tree, TreeView_GetSelection(tree)).c_str(), name.c_str()) == 0;
}

// Runs command 1010 choosing `folder` in the folder chooser (cancelling it
// when empty), then answering the message boxes that show, one after the
// other, with `answers`. *told receives their texts, in order.
bool ChooseRootAnswering(ControlWindow& w, const std::string& folder, std::vector<int> answers,
                         std::vector<std::string>* told) {
  told->clear();
  HWND chooser = nullptr, box = nullptr;
  std::vector<ModalDriver::Step> steps = {
      WaitDialog(chooser),
      [&] { return folder.empty() || ChooserShows(chooser, folder); },
      [&] {
        Click(chooser, folder.empty() ? IDCANCEL : IDOK);
        return true;
      },
      WaitGone(chooser)};
  // Whatever shows next is the command's next message box; none may come.
  for (int answer : answers)
    steps.push_back([&, answer] {
      std::vector<HWND> dialogs = wtest::ThreadDialogs();
      if (!dialogs.empty() && dialogs.front() == box) return false;  // the last one is closing
      if (!dialogs.empty()) {
        box = dialogs.front();
        told->push_back(ItemText(box, kMessageBoxText));
        Click(box, answer);
      }
      return true;
    });
  chooserSeen.clear();
  bool driven = Drive(steps, [&] { w.Command(IDC_FAV_CHOOSE_ROOT); });
  if (!driven) std::printf("  the chooser, last seen: %s\n", chooserSeen.c_str());
  return driven;
}

// The same with one message box at most: *told receives its text, empty when none showed.
bool ChooseRoot(ControlWindow& w, const std::string& folder, int answer, std::string* told) {
  std::vector<std::string> texts;
  bool driven = ChooseRootAnswering(w, folder, {answer}, &texts);
  *told = texts.empty() ? std::string() : texts.front();
  return driven;
}

// The replace question for `folder`'s settings.cfg.
std::string ReplaceQuestion(const std::string& folder) {
  std::string text = S(IDS_ROOT_REPLACE_QUESTION);
  text.replace(text.find("%1"), 2, folder + "\\settings.cfg");
  return text;
}

void ClearCfgDir() { RegDeleteKeyA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str()); }

}  // namespace

WTEST(FavoritesPage, SwitchingToAnEmptyFolderOffersTheCopy) {
  ControlWindow w(FillSample);
  wtest::ScratchFolder copied("page-new-root"), fresh("page-fresh-root");
  std::string told;

  WCHECK(ChooseRoot(w, copied.Root(), IDYES, &told));
  WCHECK_STR(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STR(w.dlg.ConfigFolder(), copied.Root());
  WCHECK_STR(w.tree().root(), copied.Root());
  WCHECK_STR(ReadCfgDir(), copied.Root());
  WCHECK(wtest::Exists(copied.Path("settings.cfg")));
  WCHECK_STR(wtest::ReadWhole(copied.Path("Sub.QZ02\\Inner.QZ00")), "C:\\inner");
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");
  WCHECK(w.tree().Watching());
  // The old folder stays as it was.
  WCHECK(wtest::Exists(w.cfg.Path("Alpha.QZ00")));
  WCHECK(!TheApp().hooks.installed());  // the settings in use came along: no buttons

  // Answered No: an empty store, with the settings written there; their
  // defaults' buttons bring the hooks at once.
  WCHECK(ChooseRoot(w, fresh.Root(), IDNO, &told));
  WCHECK_STR(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STR(w.dlg.ConfigFolder(), fresh.Root());
  WCHECK_STR(w.TopLevel(), "");
  WCHECK(wtest::Exists(fresh.Path("settings.cfg")));
  WCHECK(TheApp().hooks.installed());
  WCHECK_STR(w.Description(), "");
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
  WCHECK_STR(told, S(IDS_ROOT_REFUSED));
  WCHECK_STR(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");

  // Cancelled, or the folder in use (even before its settings were first
  // saved): nothing asked, nothing changes.
  WCHECK(ChooseRoot(w, "", IDOK, &told));
  WCHECK_STR(told, "");
  WCHECK_STR(w.dlg.ConfigFolder(), w.cfg.Root());
  DeleteFileA(w.cfg.Path("settings.cfg").c_str());
  WCHECK(ChooseRoot(w, w.cfg.Root(), IDOK, &told));
  WCHECK_STR(told, "");
  WCHECK_STR(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK(!wtest::Exists(w.cfg.Path("settings.cfg")));

  // A configuration folder: switched to without a question, its settings loaded.
  WCHECK(ChooseRoot(w, config.Root(), IDOK, &told));
  WCHECK_STR(told, "");
  WCHECK_STR(w.dlg.ConfigFolder(), config.Root());
  WCHECK_EQ(w.block->nMaxRecent, 5);
  WCHECK_STR(w.TopLevel(), "Other");

  // Only a settings file: the copy is offered; its settings are the ones loaded.
  WCHECK(ChooseRoot(w, settingsOnly.Root(), IDNO, &told));
  WCHECK_STR(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STR(w.dlg.ConfigFolder(), settingsOnly.Root());
  WCHECK_EQ(w.block->nMaxRecent, 3);
  WCHECK_STR(w.TopLevel(), "");
}

// Another program's settings.cfg is replaced only on a yes to a question
// that names it. No leaves the folder and the favourites as they were; Yes
// to both questions copies the favourites over and writes our settings
// there. Beside favourites of the store's form, Yes switches to them.
WTEST(FavoritesPage, AnotherProgramsSettingsFileGoesOnlyOnAYesThatNamesIt) {
  ControlWindow w(FillSample);
  wtest::ScratchFolder alone("page-foreign-alone"), beside("page-foreign-beside");
  const std::string foreign = "[paths]\r\nnPixelsLeft = 12\r\n";
  alone.MakeFile("settings.cfg", foreign);
  beside.MakeFile("settings.cfg", foreign);
  beside.MakeFile("Other.QZ00", "C:\\other");
  std::vector<std::string> told;

  WCHECK(ChooseRootAnswering(w, alone.Root(), {IDNO, IDNO}, &told));
  WCHECK_EQ(int(told.size()), 1);
  if (!told.empty()) WCHECK_STR(told[0], ReplaceQuestion(alone.Root()));
  WCHECK_STR(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK_STR(wtest::ReadWhole(alone.Path("settings.cfg")), foreign);
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");

  WCHECK(ChooseRootAnswering(w, alone.Root(), {IDYES, IDYES}, &told));
  WCHECK_EQ(int(told.size()), 2);
  if (told.size() == 2) WCHECK_STR(told[1], S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STR(w.dlg.ConfigFolder(), alone.Root());
  WCHECK_STR(ReadCfgDir(), alone.Root());
  WCHECK(trv::IsConfigFolder(alone.Root().c_str()));
  WCHECK_STR(wtest::ReadWhole(alone.Path("Sub.QZ02\\Inner.QZ00")), "C:\\inner");
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");
  WCHECK(!wtest::Exists(alone.Path(trv::kUnfinishedCopyName)));

  WCHECK(ChooseRootAnswering(w, beside.Root(), {IDYES, IDYES}, &told));
  WCHECK_EQ(int(told.size()), 1);
  if (!told.empty()) WCHECK_STR(told[0], ReplaceQuestion(beside.Root()));
  WCHECK_STR(w.dlg.ConfigFolder(), beside.Root());
  WCHECK_STR(w.TopLevel(), "Other");
  WCHECK(trv::IsConfigFolder(beside.Root().c_str()));
}

// A copied backup of just the favourites is taken without a question (nothing
// in it changes) and gets its settings.cfg.
WTEST(FavoritesPage, AFolderOfFavoritesWithoutSettingsIsSwitchedTo) {
  ControlWindow w(FillSample);
  wtest::ScratchFolder backup("page-backup");
  backup.MakeFile("Other.QZ00", "C:\\other");
  backup.MakeFolder("Tools.QZ01");
  backup.MakeFile("Tools.QZ01\\Inner.QZ00", "C:\\inner");
  std::string before = Listing(backup.Root(), false);
  std::string told;
  WCHECK(ChooseRoot(w, backup.Root(), IDOK, &told));
  WCHECK_STR(told, "");
  WCHECK_STR(w.dlg.ConfigFolder(), backup.Root());
  WCHECK_STR(w.TopLevel(), "Other|Tools");
  WCHECK_STR(Listing(backup.Root(), true), before);
  WCHECK(trv::IsConfigFolder(backup.Root().c_str()));
}

// Whatever led to it, no save goes over a settings.cfg that another program
// put in the folder in use: the status line says so, and the file stays.
WTEST(FavoritesPage, NoSaveGoesOverAnotherProgramsSettingsFile) {
  ControlWindow w(FillSample);
  const std::string foreign = "[another program]\r\nnPixelsLeft = 1\r\n";
  w.cfg.MakeFile("settings.cfg", foreign);
  WCHECK(!w.dlg.SaveSettings());
  WCHECK_STR(wtest::ReadWhole(w.cfg.Path("settings.cfg")), foreign);
  WCHECK_STR(w.Status(), S(IDS_SETTINGS_FOREIGN));
  WCHECK_STR(ReadCfgDir(), w.cfg.Root());
}

// A copy that fails is taken back: the folder is empty again, nothing
// switches, and the box says so.
WTEST(FavoritesPage, AFailedCopyIsTakenBack) {
  ControlWindow w(FillSample);
  wtest::ScratchFolder to("page-copy-fails");
  // Another program holds one favourite open without sharing it.
  HANDLE held = CreateFileA(w.cfg.Path("Sub.QZ02\\Inner.QZ00").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  WCHECK(held != INVALID_HANDLE_VALUE);
  std::vector<std::string> told;
  WCHECK(ChooseRootAnswering(w, to.Root(), {IDYES, IDOK}, &told));
  CloseHandle(held);
  WCHECK_EQ(int(told.size()), 2);
  if (told.size() == 2) WCHECK_STR(told[1], S(IDS_ROOT_COPY_FAILED));
  WCHECK_STR(w.dlg.ConfigFolder(), w.cfg.Root());
  WCHECK_STR(Listing(to.Root(), false), "");
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");
}

// The switch with the copy, into an empty folder and into one that holds
// only settings of ours, cut after every step in turn: the next start finds
// the old folder as it was, or the new one complete; a half-copied folder is
// never taken for a store, whatever settings lie beside it.
WTEST(FavoritesPage, AFolderSwitchCutAfterAnyStepLeavesOneCompleteFolder) {
  std::unique_ptr<ControlWindow> w;
  std::unique_ptr<wtest::ScratchFolder> to;
  std::string oldRoot, before, favorites;
  bool settingsThere = false;
  auto setup = [&] {
    to.reset();
    w.reset();
    ClearCfgDir();
    w.reset(new ControlWindow(FillSample));
    WCHECK(w->dlg.SaveSettings());  // CfgDir names the old folder, as after any earlier run
    oldRoot = w->cfg.Root();
    before = Listing(oldRoot, false);
    favorites = Listing(oldRoot, true);
    to.reset(new wtest::ScratchFolder("page-cut-to"));
    if (settingsThere) to->MakeFile("settings.cfg", SettingsText(3));
  };
  auto operation = [&] { WCHECK(w->page->SwitchRoot(to->Root(), true, false)); };
  auto check = [&](const wtest::CutRun& run) {
    std::string none;
    ConfigFolderChoice next = DetermineConfigFolder(none, FindSHGetFolderPath());
    // The next start's load clears what a save cut short left of its own.
    WCHECK(RecoverSettingsFile(next.path));
    std::string fresh = Listing(to->Root(), true);
    if (next.path == oldRoot) {
      WCHECK(run.cutAfter != 0);
      WCHECK_STR(Listing(oldRoot, false), before);
    } else {
      WCHECK_STR(next.path, to->Root());
      WCHECK_STR(fresh, favorites);
      WCHECK(trv::IsConfigFolder(to->Root().c_str()));
    }
    // The new folder is either still empty or refused until complete.
    trv::RootCandidate candidate = trv::ClassifyRootCandidate(to->Root());
    bool untouched = candidate == (settingsThere ? trv::RootCandidate::kSettingsOnly
                                                 : trv::RootCandidate::kEmpty);
    if (!untouched && candidate != trv::RootCandidate::kRefused) WCHECK_STR(fresh, favorites);
  };
  for (bool withSettings : {false, true}) {
    settingsThere = withSettings;
    WCHECK(wtest::CutAfterEveryStep(setup, operation, check) > 3);
  }
  to.reset();
  w.reset();
}
