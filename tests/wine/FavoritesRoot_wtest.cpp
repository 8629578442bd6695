// "Change folder..." of the favourites page inside a real control window:
// the folder chooser driven from a timer, the copy offered for an empty
// folder, the configuration-folder test, the refusal of any other folder.
#include "FavPageFixture.h"

using namespace favpage;

namespace {

// Selects `folder` in the chooser; true once its tree's selected item is that folder.
// The selection is sent again only every two seconds: each send starts the
// chooser's expansion over, and on a loaded machine sending it every poll
// kept it from ever settling.
bool ChooserShows(HWND chooser, const std::string& folder, DWORD* lastSent) {
  if (!*lastSent || GetTickCount() - *lastSent > 2000) {
    SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, (LPARAM)folder.c_str());
    *lastSent = GetTickCount() | 1;
  }
  HWND tree = FindWindowExA(chooser, nullptr, WC_TREEVIEWA, nullptr);
  if (!tree) return false;
  char label[MAX_PATH] = "";
  TVITEMA item = {};
  item.mask = TVIF_TEXT;
  item.hItem = TreeView_GetSelection(tree);
  item.pszText = label;
  item.cchTextMax = MAX_PATH;
  if (!item.hItem || !TreeView_GetItem(tree, &item)) return false;
  return lstrcmpiA(label, folder.substr(folder.find_last_of('\\') + 1).c_str()) == 0;
}

// Runs command 1010 choosing `folder` in the folder chooser (cancelling it
// when empty), then answering a message box with `answer` when one shows.
// *told receives the box's text, empty when none showed.
bool ChooseRoot(ControlWindow& w, const std::string& folder, int answer, std::string* told) {
  told->clear();
  HWND chooser = nullptr, box = nullptr;
  DWORD lastSent = 0;
  std::vector<ModalDriver::Step> steps = {
      WaitDialog(chooser),
      // Wine's chooser may drop a selection sent before it has settled: sent
      // again until its tree shows the folder.
      [&] { return folder.empty() || ChooserShows(chooser, folder, &lastSent); },
      [&] {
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

  // Answered No: an empty store, with the settings written there.
  WCHECK(ChooseRoot(w, fresh.Root(), IDNO, &told));
  WCHECK_STR(told, S(IDS_ROOT_COPY_QUESTION));
  WCHECK_STR(w.dlg.ConfigFolder(), fresh.Root());
  WCHECK_STR(w.TopLevel(), "");
  WCHECK(wtest::Exists(fresh.Path("settings.cfg")));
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
