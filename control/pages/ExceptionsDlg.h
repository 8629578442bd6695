// The exceptions page, fifth tab of the control window: programs that the
// hook library leaves alone entirely, or without some of its buttons, or
// without resizing their file dialogs in one or both directions. The list
// box is the page's copy of the table (item i is entry i; its data word the
// flags byte); every change writes the whole list back into the shared block.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlPages.h"
#include "ExceptionList.h"

class CExceptionsDlg : public ControlPage {
 public:
  explicit CExceptionsDlg(PageHost& host);

  // Fills the list from the block and shows the first entry: at
  // initialisation, and after a settings load so that the page never
  // writes an old list over a newly loaded one.
  void RefreshFromBlock() override { LoadList(); }
  void LoadList();

 protected:
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;

 private:
  // Writes the list box back into the block.
  void StoreList();
  // The program chosen in the Open dialog, lower-cased; empty when cancelled.
  std::string ChooseProgram();
  void ShowFlags();
  void ExcludeClicked();
  void FlagClicked(int id, uint8_t bit);
  void AddProgram();
  void RemoveProgram();
  int Selection() const;
  int Count() const;
  std::vector<trv::ExceptionItem> Items() const;
  void AddItem(const trv::ExceptionItem& item);
  void FitListWidth();

  PageHost& host_;
};

// The page table's factory (TrevixDlg.cpp).
std::unique_ptr<ControlPage> MakeExceptionsPage(PageHost& host, int templateId,
                                                const char* caption);
