// The control window: a modeless, resizable dialog with the five pages in a
// tab control, a row of buttons and a status line. It is the program's only
// top-level window; second starts and the hook library talk to it through
// WM_COMMAND 1014.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialog.h"
#include "FavoriteTransfer.h"
#include "SettingsFile.h"

class CTrevixDlg : public framework::Dialog {
 public:
  CTrevixDlg();
  ~CTrevixDlg() override;

  // Installs the hooks when they are not installed, removes them when they are.
  void ToggleHooks();
  // String resource into the status line; 0 empties it.
  void SetStatusText(UINT stringId);
  // Restores, shows and activates the window on tab `tab` (1-based).
  void ShowOnTab(int tab);
  void Lay();

  void LoadSettings();
  void SaveSettings();
  const std::string& ConfigFolder() const { return configFolder_; }

  // The last add or remove request that arrived through szTransfer; the
  // favourites store carries it out once it exists.
  const trv::FavoriteRequest& LastFavoriteRequest() const { return lastFavoriteRequest_; }

 protected:
  INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;

 private:
  // Chooses the configuration folder and loads settings.cfg from it: the
  // favourites page's initialisation takes this over.
  void SettleConfigFolderAndLoadSettings();
  void CreatePages();
  void ShowPage(int index);
  void Hide();
  void HandleCommandFromOutside(LPARAM lParam);
  void TakeFavoriteRequest();
  void ForwardKey(UINT key);
  void EnforceMinimumSize(WINDOWPOS* pos);
  bool InSizeGrip(LPARAM screenPoint) const;
  void Paint();
  trv::PageChecks CurrentPageChecks() const;

  std::vector<std::unique_ptr<framework::Dialog>> pages_;  // in tab order
  std::string configFolder_;
  bool trayIconChecked_ = true;  // the settings page's check box, once it exists
  int headerWidth_ = -1;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  trv::FavoriteRequest lastFavoriteRequest_;
};
