// The control window's part in the settings: the configuration folder it
// settles at start-up, settings.cfg loaded into the block and saved back, and
// the hooks and title bars following the button settings.
#include "TrevixDlg.h"

#include "ConfigFolder.h"
#include "FavoritesStore.h"
#include "HookToggle.h"
#include "RootSwitch.h"
#include "Settings_win.h"
#include "VelmarApp.h"
#include "resource_ids.h"

void CTrevixDlg::UseStartFolder(const ConfigFolderChoice& choice) {
  configFolder_ = choice.path;
  cfgDirKept_ = !choice.passedOver.empty();
  folderNote_ = ConfigFolderNote(choice);
  std::string refusal = ConfigFolderRefusal(choice);
  if (!refusal.empty())
    MessageBoxA(nullptr, refusal.c_str(), ApplicationName().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CTrevixDlg::SettleConfigFolder() {
  CVelmarApp& app = TheApp();
  ConfigFolderChoice choice = DetermineConfigFolder(app.configOverride, FindSHGetFolderPath());
  UseStartFolder(choice);
  if (choice.created) app.configFolderCreated = true;
  LoadSettings();
}

void CTrevixDlg::SetConfigFolder(const std::string& folder, bool settingsReplaceAgreed) {
  configFolder_ = folder;
  cfgDirKept_ = false;
  settingsReplaceAgreed_ = settingsReplaceAgreed;
  folderNote_.clear();
}

namespace {

constexpr UINT_PTR kLateReadTimer = 0x5E7;
// A free file is read within this; each try is one open.
constexpr UINT kLateReadMs = 2000;

}  // namespace

void CTrevixDlg::LoadSettings() {
  CVelmarApp& app = TheApp();
  if (!app.block) return;
  bool trayIcon = true;
  uint32_t buttonsBefore = app.block->DisplayButtons;
  settingsUnreadable_ = LoadSettingsFrom(app.block, configFolder_, &trayIcon, &app.currentDir) ==
                        trv::SettingsLoad::kUnreadable;
  ShowLoadedSettings(trayIcon, buttonsBefore);
  if (settingsUnreadable_) {
    unreadLoad_ = RememberUnreadLoad(*app.block, trayIcon, app.currentDir);
    if (hwnd()) SetTimer(hwnd(), kLateReadTimer, kLateReadMs, nullptr);
  } else {
    unreadLoad_.reset();
    if (hwnd()) KillTimer(hwnd(), kLateReadTimer);
  }
}

void CTrevixDlg::ShowLoadedSettings(bool trayIcon, uint32_t buttonsBefore) {
  trayIconChecked_ = trayIcon;
  if (settingsPage_) settingsPage_->SetTrayIconChecked(trayIcon);
  // Hot keys, options, settings: the order the pages expect; then the
  // exceptions, so that the page never writes an old list over the new one.
  for (int tab : {4, 3, 2, 5})
    if (ControlPage* page = PageOnTab(tab)) page->RefreshFromBlock();
  // The first load comes before OnInit sets the hooks; any later one may
  // change the buttons.
  if (hooksMatched_) FollowButtonSettings(buttonsBefore);
}

bool CTrevixDlg::MatchHooksToButtons() {
  const trv::SharedBlock* b = TheApp().block;
  bool wanted = b && (b->DisplayButtons & trv::DB_HOOKS_NEEDED);
  if (HooksInstalled() == wanted) return false;
  ToggleHooks();
  return true;
}

void CTrevixDlg::FollowButtonSettings(uint32_t before) {
  trv::SharedBlock* b = TheApp().block;
  if (!b) return;
  // While the hooks that rolled them up still run.
  if ((before & trv::DB_ROLLUP) && !(b->DisplayButtons & trv::DB_ROLLUP)) UnrollAllWindows(b);
  MatchHooksToButtons();
  // Every open window shows the change now, not at its next repaint: a
  // button left drawn would do nothing when clicked. After the hooks went,
  // the repaint leaves plain title bars.
  BroadcastFrameRepaint();
}

// The file that could not be read at the load, once it is free: what was
// changed in this run stays (the pages' checks count as changed where they
// differ), the rest comes from the file. True when it was read.
bool CTrevixDlg::ReadSettingsLate() {
  CVelmarApp& app = TheApp();
  if (!settingsUnreadable_ || !unreadLoad_ || !app.block || SettingsFileHeld(configFolder_))
    return false;
  uint32_t buttonsBefore = app.block->DisplayButtons;
  trv::PageChecks checks = CurrentPageChecks();
  app.block->RecentPath = checks.recentPath;
  app.block->RecentSort = checks.recentSort;
  app.block->RecentFromWin = checks.recentFromWin;
  app.block->SysTopmost = checks.sysTopmost;
  app.block->SysRollup = checks.sysRollup;
  bool trayIcon = checks.trayIcon;
  if (LoadSettingsKeepingChanges(app.block, configFolder_, *unreadLoad_, &trayIcon,
                                 &app.currentDir) == trv::SettingsLoad::kUnreadable)
    return false;
  settingsUnreadable_ = false;
  unreadLoad_.reset();
  KillTimer(hwnd(), kLateReadTimer);
  ShowLoadedSettings(trayIcon, buttonsBefore);
  UpdateTrayIcon(!trayIcon && HooksInstalled() ? TrayMode::kRemove : TrayMode::kRefresh);
  SetStatusText(IDS_SETTINGS_READ_LATE);
  return true;
}

void CTrevixDlg::OnTimer(UINT_PTR id) {
  if (id == kLateReadTimer) ReadSettingsLate();
}

bool CTrevixDlg::SaveSettings() {
  // Never over a file that could not be read; CfgDir names the folder all the same.
  if (settingsUnreadable_) {
    if (!cfgDirKept_) WriteCfgDir(configFolder_);
    return false;
  }
  // Nor over another program's settings.cfg, unless the user agreed to lose it.
  if (!settingsReplaceAgreed_ && trv::SettingsFileForeign(configFolder_)) {
    if (!cfgDirKept_) WriteCfgDir(configFolder_);
    SetStatusText(IDS_SETTINGS_FOREIGN);
    return false;
  }
  CVelmarApp& app = TheApp();
  // settings.cfg lies in the favourites root: its replacement is no change
  // of the favourites for the watcher to reload.
  std::unique_ptr<trv::FavoritesStore::WatchPause> quiet;
  if (favoritesPage_) quiet.reset(new trv::FavoritesStore::WatchPause(favoritesPage_->Store()));
  bool saved = SaveSettingsTo(app.block, configFolder_, CurrentPageChecks(), app.currentDir,
                              !cfgDirKept_);
  if (!saved && app.block) SetStatusText(IDS_SETTINGS_NOT_SAVED);
  return saved;
}

// The window shows: a file that could not be read is tried at once. While
// it is still held, the block keeps what was set since.
void CTrevixDlg::RetrySettingsLoad() {
  if (!settingsUnreadable_) return;
  if (!ReadSettingsLate()) SetStatusText(IDS_SETTINGS_UNREADABLE);
}

trv::PageChecks CTrevixDlg::CurrentPageChecks() const {
  trv::PageChecks checks;
  checks.trayIcon = TrayIconChecked();
  if (hotKeyPage_) {
    hotKeyPage_->ReadChecks(&checks);
  } else if (const trv::SharedBlock* b = TheApp().block) {
    checks.recentPath = b->RecentPath != 0;
    checks.recentSort = b->RecentSort != 0;
    checks.recentFromWin = b->RecentFromWin != 0;
    checks.sysTopmost = b->SysTopmost != 0;
    checks.sysRollup = b->SysRollup != 0;
  }
  return checks;
}
