// The hot-key and menu page, fourth tab of the control window: the hot keys
// that open the Favourites and Recent menus in file dialogs, the length and
// look of the recent menu, and the system-menu items added to every window.
// Check boxes and the length go into the shared block at once; the hot keys
// and the numbering box when the control window is deactivated.
#pragma once
#include <windows.h>

#include <memory>

#include "ControlPages.h"
#include "SettingsFile.h"

class CKeySetDlg : public ControlPage, public HotKeyPageLink {
 public:
  explicit CKeySetDlg(PageHost& host);

  // Shows the block's values: at initialisation and after every settings load.
  void RefreshFromBlock() override;
  // Stores both hot keys and the numbering box; the control window calls it
  // when it is deactivated.
  void StoreOnDeactivation() override;
  // The five check boxes that settings.cfg takes from this page.
  void ReadChecks(trv::PageChecks* checks) const override;

 protected:
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  void DoDataExchange(framework::DataExchange& dx) override;

 private:
  void CheckClicked(int id);
  void StoreMaxRecent();
  void KeepHotKeyRule(int id);
  bool Checked(int id) const;

  PageHost& host_;
  int maxRecent_ = 8;
};

// The page table's factory (TrevixDlg.cpp).
std::unique_ptr<ControlPage> MakeKeySetPage(PageHost& host, int templateId,
                                            const char* caption);
