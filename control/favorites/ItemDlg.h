// The favourite item dialog: the user enters or edits one favourite's name
// (its menu text) and target (a folder, a file, or any text such as a quoted
// program with parameters). The caller sets `name` and `target`, runs
// DoModal and reads both back after IDOK; the favourites store does the rest.
#pragma once
#include <windows.h>

#include <string>

#include "Dialog.h"

class CItemDlg : public framework::Dialog {
 public:
  CItemDlg();

  std::string name;
  std::string target;
  std::string kindText;       // what the target is, once checked; empty while typed
  HWND helpWindow = nullptr;  // the help window this dialog opened, closed with it

 protected:
  bool OnHelp(const HELPINFO* info) override;
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  void OnDestroy() override;
  void DoDataExchange(framework::DataExchange& dx) override;

 private:
  void ShowMembers();
  void ShowKind(const std::string& text);
  void UpdateOkButton();
  void ChooseFolder();
  void ChooseFile();
  void ShowHelp();

  bool showingMembers_ = false;
};

// The kind line for a target: folder, existing file, or neither; empty for no target.
std::string KindTextFor(const std::string& target);
