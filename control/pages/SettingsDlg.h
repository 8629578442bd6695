// The settings page, second tab of the control window: which title-bar
// buttons the hook library adds, where they sit, their style, the verb for
// folders opened from the menus and the tray icon. Every change goes into
// the shared block at once. Switching the first button on or the last one
// off installs or removes the hooks through the control window; switching
// the roll-up button off unrolls every rolled-up window first. After a change
// of the buttons, their look or their place every title bar is repainted.
#pragma once
#include <windows.h>

#include <memory>

#include "ControlPages.h"
#include "SharedBlock.h"

class CSettingsDlg : public ControlPage, public SettingsPageLink {
 public:
  explicit CSettingsDlg(PageHost& host);

  // Shows the block's values: at initialisation and after every settings load.
  void RefreshFromBlock() override;

  // The tray-icon check box, which the block does not hold: the settings
  // file loads and saves it, the hook toggle enables it, the tray reads it.
  bool TrayIconChecked() const override;
  void SetTrayIconChecked(bool checked) override;
  void EnableTrayIconCheck(bool enable) override;

 protected:
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  void DoDataExchange(framework::DataExchange& dx) override;

 private:
  void ButtonClicked(int id, uint32_t bit);
  void StoreNumber(int id);

  PageHost& host_;
  int pixelsLeft_ = 0;
  int maxPixelsLeft_ = 0;
};

// The page table's factory (TrevixDlg.cpp).
std::unique_ptr<ControlPage> MakeSettingsPage(PageHost& host, int templateId,
                                              const char* caption);
