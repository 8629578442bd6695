// The link update dialog: asks how shortcut favourites whose target no
// longer exists are to be treated before the favourites store is reloaded.
// After IDOK, LinkMode() is the store's link mode: 1 only resolve and update,
// 2 also turn dead shortcuts into text favourites, 3 also delete them.
#pragma once
#include "Dialog.h"

class CUpdateLinksDlg : public framework::Dialog {
 public:
  CUpdateLinksDlg();

  int choice = -1;  // index of the chosen radio button

  int LinkMode() const { return choice + 1; }

 protected:
  bool OnHelp(const HELPINFO* info) override;
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  void DoDataExchange(framework::DataExchange& dx) override;

 private:
  void ShowHelp();
};
