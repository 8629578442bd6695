// The file-dialog options page, third tab of the control window: what the
// hook library does to a file dialog as it opens (details view, column
// sizes, sorting, enlarging) and how a click in another window sends its
// folder to the last file dialog. Every change goes into the shared block at
// once; the sort controls are greyed while the details view is off, their
// bits kept.
#pragma once
#include <windows.h>

#include <memory>

#include "ControlPages.h"

class COptionsDlg : public ControlPage {
 public:
  explicit COptionsDlg(PageHost& host);

  // Shows the block's values: at initialisation and after every settings load.
  void RefreshFromBlock() override;

 protected:
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  void DoDataExchange(framework::DataExchange& dx) override;

 private:
  void EnableDetailsControls();
  void FlagClicked(int id);
  void SortColumnClicked(int column);
  void StorePercent(int id);

  PageHost& host_;
  bool details_ = false;
  bool sizeColumns_ = false;
  bool resize_ = false;
  int width_ = 0;
  int height_ = 0;
  int sortColumn_ = -1;  // radio indexes, -1: none selected
  int sortDescending_ = -1;  // DetailesView 0x04: the column clicked twice
  int clickDir_ = -1;
};

// The page table's factory (TrevixDlg.cpp).
std::unique_ptr<ControlPage> MakeOptionsPage(PageHost& host, int templateId,
                                             const char* caption);
