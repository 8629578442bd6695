// The pages of the control window and what the window asks of them.
//
// A page is a ControlPage: a child dialog made from its template number in
// the resource module. The page table in TrevixDlg.cpp names each page's
// template, tab, help topic and factory
//   std::unique_ptr<ControlPage> Make(CTrevixDlg& owner, int templateId,
//                                     const char* caption)
// (the caption labels the tab of a page that has no template yet). The
// window creates the pages in the order settings 146, options 156, hot keys
// 153, favourites 102, exceptions 155 and puts them on the tabs in the order
// favourites, settings, options, hot keys, exceptions; a tab's label is its
// page's caption. The favourites page's OnInit settles the configuration
// folder and loads settings.cfg; once it is made, the hot-key, options and
// settings pages refresh from the block, in that order.
//
// A page whose state the window reads implements one of the links below as
// well and registers itself with the owner in its OnInit
// (CTrevixDlg::RegisterSettingsPage and so on). Until a link is registered
// the window keeps that state itself.
//
// The window lays every page out in the tab control's page area, hides and
// shows them on tab changes, and destroys them with itself.
#pragma once
#include "Dialog.h"
#include "FavoriteTransfer.h"
#include "SettingsFile.h"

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
  // second start; carried out once no modal flow of the page is open.
  virtual void TakeFavoriteRequest(const trv::FavoriteRequest& request) = 0;
  // Once, when the control window is first shown.
  virtual void PrepareToShow() = 0;

 protected:
  ~FavoritesPageLink() = default;
};
