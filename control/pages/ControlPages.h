// The pages of the control window and what the window asks of them.
//
// A page is a ControlPage: a child dialog made from its template number in
// the resource module. The page table in TrevixDlg.cpp names each page's
// template, tab, help topic and factory
//   std::unique_ptr<ControlPage> Make(PageHost& host, int templateId,
//                                     const char* caption)
// (the caption labels the tab of a page that has no template yet). The
// window makes the favourites page with itself: its OnInit settles the
// configuration folder and loads settings.cfg. The settings 146, options 156,
// hot keys 153 and exceptions 155 pages are made when the window is first
// shown, after that load, and show the block as their OnInit finds it. The
// tabs then hold favourites, settings, options, hot keys, exceptions, in that
// order; a tab's label is its page's caption.
//
// A page reaches the window only through the PageHost it is made with (the
// shared block, the status line, the configuration folder, the hooks and the
// tray icon), never through the window class or a global. A page whose
// state the window reads implements one of the links below as well and
// registers itself with the host in its OnInit (PageHost::RegisterSettingsPage
// and so on). Until a link is registered the window keeps that state itself.
//
// The window lays every page out in the tab control's page area, hides and
// shows them on tab changes, and destroys them with itself.
#pragma once
#include <string>

#include "Dialog.h"
#include "FavoriteTransfer.h"
#include "SettingsFile.h"
#include "SharedBlock.h"

namespace trv {
class FavoritesStore;
}

class ControlPage : public framework::Dialog {
 public:
  using Dialog::Dialog;
  // Shows the block's fields in the controls: after every settings load.
  virtual void RefreshFromBlock() {}
};

// The settings page (146): its tray-icon check box 1040.
class SettingsPageLink {
 public:
  virtual bool TrayIconChecked() const = 0;
  // Set by the settings load.
  virtual void SetTrayIconChecked(bool checked) = 0;
  // Enabled exactly while the hooks are installed.
  virtual void EnableTrayIconCheck(bool enable) = 0;

 protected:
  ~SettingsPageLink() = default;
};

// The hot-key page (153).
class HotKeyPageLink {
 public:
  // Hot keys 1068, 1069 and check box 1073 into the block; when the control
  // window loses activation.
  virtual void StoreOnDeactivation() = 0;
  // RecentPath, RecentSort, RecentFromWin, SysTopmost and SysRollup as the
  // page's check boxes show them, for the settings save.
  virtual void ReadChecks(trv::PageChecks* checks) const = 0;

 protected:
  ~HotKeyPageLink() = default;
};

// The favourites page (102): the store behind its tree. Its edit box 1002
// receives the text appended by WM_COMMAND 0, and its tree 1004 has the
// focus when the window first shows.
class FavoritesPageLink {
 public:
  virtual trv::FavoritesStore& Store() = 0;
  // A favourite to add or remove, asked for from a file dialog's menu or a
  // second start; carried out once no modal flow of the page is open, and
  // the user told what came of it. asker: the window in front when it came
  // (the file dialog that asked), null when unknown.
  virtual void TakeFavoriteRequest(const trv::FavoriteRequest& request, HWND asker) = 0;
  // Once, when the control window is first shown.
  virtual void PrepareToShow() = 0;

 protected:
  ~FavoritesPageLink() = default;
};

// What a page may ask of the control window.
class PageHost {
 public:
  enum class TrayMode { kRefresh, kRemove };

  // The shared block; null while the program has none. The pointer changes
  // when the hooks are installed: read it afresh each time.
  virtual trv::SharedBlock* Block() const = 0;
  // Where the block pointer is kept, for the favourites store's compiles.
  virtual trv::SharedBlock* const* BlockSource() const = 0;
  // String resource into the status line, repainted at once; 0 empties it.
  virtual void SetStatusText(UINT stringId) = 0;
  // What a request from outside the window did: into the status line (kept
  // for the favourites tab's next show) and the tray icon's balloon where the
  // shell has one. mustReach: else a message box, owned by `asker` while
  // that window answers.
  virtual void TellUser(const std::string& text, bool mustReach, HWND asker) = 0;
  // The help file, for the pages' help topics.
  virtual const std::string& HelpFile() const = 0;

  // DisplayButtons changed from `before`: the windows rolled up are unrolled
  // when the roll-up button went, the hooks are installed exactly while a
  // button kind needs them (a change of which the tray-icon check box and
  // the tray icon follow), and every title bar repaints.
  virtual void FollowButtonSettings(uint32_t before) = 0;
  // Refresh: shows the icon when the tray-icon check box is checked or no
  // Favourites, Recent or roll-up button is in use, else removes it.
  virtual void UpdateTrayIcon(TrayMode mode) = 0;

  // Chooses the configuration folder at start-up (-cf, CfgDir or the
  // default) and loads its settings.cfg.
  virtual void SettleConfigFolder() = 0;
  virtual const std::string& ConfigFolder() const = 0;
  // The user's switch of the configuration folder, which CfgDir records from
  // now on. settingsReplaceAgreed: the user said yes to replacing another
  // program's settings.cfg there; without it no save goes over such a file.
  virtual void SetConfigFolder(const std::string& folder, bool settingsReplaceAgreed) = 0;
  // settings.cfg of the configuration folder into the block (every page then
  // refreshes), and back; false when nothing was saved.
  virtual void LoadSettings() = 0;
  virtual bool SaveSettings() = 0;

  virtual void RegisterSettingsPage(SettingsPageLink* page) = 0;
  virtual void RegisterHotKeyPage(HotKeyPageLink* page) = 0;
  virtual void RegisterFavoritesPage(FavoritesPageLink* page) = 0;

 protected:
  ~PageHost() = default;
};
