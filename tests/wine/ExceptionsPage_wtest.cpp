// The exceptions page: the list as the block holds it, in lower case; the
// flag boxes; adding a program through the file chooser; the limit of
// programs.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ExceptionsDlg.h"
#include "FileDialogIds.h"
#include "HotKeyRule.h"
#include "PageFixture.h"
#include "TrevixDlg.h"
#include "ScratchFolder.h"
#include "dialogs/ExceptionsDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using namespace pages;
using wtest::ItemText;

// Each entry is two hex digits of flags, a space and the program's name. The two entries mix
// upper-case text with lower-case text, so the checks show both that the first is rewritten and
// that the second comes through the same store unharmed.
WTEST(ExceptionsPage, ListFollowsTheBlockAndIsRewrittenInLowerCase) {
  trv::SharedBlock* b = FreshBlock();
  std::strcpy(b->exceptions[0], "0C C:\\Tools\\Edit.EXE");
  std::strcpy(b->exceptions[1], "3d winword");
  b->nExceptions = 2;
  CTrevixDlg owner;
  CExceptionsDlg page(owner);
  Shown<CExceptionsDlg> p(page);
  p.ExpectTextsFit();
  HWND list = p.Item(IDC_EXC_LIST);
  WCHECK_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  WCHECK_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  // The flags 0c are 04 + 08, the two resize bits; 01 and 10 are clear, so the ignore and
  // no-favrec boxes stay empty.
  WCHECK(p.Checked(IDC_EXC_RESIZE_HEIGHT) && p.Checked(IDC_EXC_RESIZE_WIDTH));
  WCHECK(!p.Checked(IDC_EXC_IGNORE) && !p.Checked(IDC_EXC_NO_FAVREC));
  WCHECK(p.Enabled(IDC_EXC_REMOVE));
  // Showing the first entry stored the table: all of it in lower case now.
  WCHECK_STR(b->exceptions[0], "0c c:\\tools\\edit.exe");
  WCHECK_STR(b->exceptions[1], "3d winword");

  // LB_SETCURSEL sends no notification to the parent, so the LBN_SELCHANGE that a user's click
  // would cause has to be sent by hand, or the page would still show the first entry.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  SendMessageA(p.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_EXC_LIST, LBN_SELCHANGE), (LPARAM)list);
  WCHECK(p.Checked(IDC_EXC_IGNORE));
  // 3d also has 04, 08, 10 and 20 set, yet these boxes are hidden: with the ignore bit 01 on, the
  // other flags are not offered.
  for (int id : {IDC_EXC_NO_TOPMOST, IDC_EXC_RESIZE_HEIGHT, IDC_EXC_RESIZE_WIDTH,
                 IDC_EXC_NO_FAVREC, IDC_EXC_NO_ROLLUP})
    WCHECK(!p.Visible(id));

  // A settings load replaces the table: the page follows, never writing the old one back.
  std::strcpy(b->exceptions[0], "01 setup.exe");
  // The old second entry is still in the array; only this count takes it out of use, so a page
  // that ignored the count would list two rows.
  b->nExceptions = 1;
  page.RefreshFromBlock();
  WCHECK_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  WCHECK_STR(ItemText(p.hwnd(), IDC_EXC_LIST), "");
  char text[64] = "";
  // The row holds the name alone: of "01 setup.exe" the digits and the space are not shown.
  SendMessageA(list, LB_GETTEXT, 0, (LPARAM)text);
  WCHECK_STR(text, "setup.exe");
  WCHECK_EQ(b->nExceptions, 1);
}

// The clicks add up, since each one starts from the flags the previous one left. The second entry
// is checked after every click to show that only the selected one is written.
WTEST(ExceptionsPage, FlagBoxesWriteThroughAndRemovalDisablesThem) {
  trv::SharedBlock* b = FreshBlock();
  std::strcpy(b->exceptions[0], "0c notepad");
  std::strcpy(b->exceptions[1], "00 calc");
  b->nExceptions = 2;
  CTrevixDlg owner;
  CExceptionsDlg page(owner);
  Shown<CExceptionsDlg> p(page);
  // Each row is a box and the whole first entry expected after clicking it. A click flips one bit:
  // 0c becomes 0d with ignore (01), 1e becomes 3e with no-rollup (20), and 3e becomes 3a when the
  // height bit (04) goes.
  const struct {
    int id;
    const char* entry;
  } clicks[] = {
      {IDC_EXC_IGNORE, "0d notepad"},        {IDC_EXC_IGNORE, "0c notepad"},
      {IDC_EXC_NO_TOPMOST, "0e notepad"},    {IDC_EXC_NO_FAVREC, "1e notepad"},
      {IDC_EXC_NO_ROLLUP, "3e notepad"},     {IDC_EXC_RESIZE_HEIGHT, "3a notepad"},
      {IDC_EXC_RESIZE_WIDTH, "32 notepad"},  {IDC_EXC_NO_TOPMOST, "30 notepad"},
  };
  for (const auto& c : clicks) {
    p.Click(c.id);
    WCHECK_STR(b->exceptions[0], c.entry);
    WCHECK_STR(b->exceptions[1], "00 calc");
    // Only the first row sets the ignore bit, giving the low digit d. A new row with another odd
    // low digit would need a test of the bit itself here.
    bool hidden = c.entry[1] == 'd';
    WCHECK_EQ(p.Visible(IDC_EXC_NO_ROLLUP), !hidden);
    WCHECK_EQ(p.Visible(IDC_EXC_RESIZE_LABEL), !hidden);
  }

  // The entry behind the removed one moves up to slot 0, and no row is selected afterwards, which
  // is why the button goes grey although a program is left.
  p.Click(IDC_EXC_REMOVE);
  WCHECK_EQ(b->nExceptions, 1);
  WCHECK_STR(b->exceptions[0], "00 calc");
  WCHECK(!p.Enabled(IDC_EXC_REMOVE));
  // Without a selection the boxes keep their look and change no entry.
  WCHECK(p.Checked(IDC_EXC_NO_FAVREC));
  // Had these clicks reached the remaining entry, its 00 would have become 02 and then 03.
  p.Click(IDC_EXC_NO_TOPMOST);
  p.Click(IDC_EXC_IGNORE);
  WCHECK_STR(b->exceptions[0], "00 calc");
  WCHECK_EQ(b->nExceptions, 1);
}

WTEST(ExceptionsPage, AddingTakesTheChosenFileInLowerCase) {
  wtest::ScratchFolder scratch("pages");
  std::string file = scratch.MakeFile("MyTool.EXE");
  trv::SharedBlock* b = FreshBlock();
  std::strcpy(b->exceptions[0], "01 setup");
  b->nExceptions = 1;
  CTrevixDlg owner;
  CExceptionsDlg page(owner);
  Shown<CExceptionsDlg> p(page);

  // The steps share these variables by reference, so they must live until RunSteps returns. A step
  // that returns false is still waiting and is tried again.
  HWND chooser = nullptr;
  char filter[128] = "";
  std::vector<ModalDriver::Step> steps = {
      [&] { wtest::Click(p.hwnd(), IDC_EXC_ADD); return true; },
      [&] { return (chooser = wtest::OwnedDialog(p.host)) != nullptr; },
      [&] {
        // The file-type box shows the first description of the filter.
        GetDlgItemTextA(chooser, trv::filedlg::kTypeCombo, filter, sizeof filter);
        // The full path is entered, so the result does not depend on the folder the chooser opens
        // in.
        SendMessageA(chooser, CDM_SETCONTROLTEXT, trv::filedlg::kNameCombo, (LPARAM)file.c_str());
        wtest::Click(chooser, IDOK);
        return true;
      },
      [&] { return !IsWindow(chooser); },
  };
  RunSteps(steps);
  WCHECK_STR(filter, framework::LoadResString(IDS_FILTER_PROGRAMS) + " (*.exe)");
  WCHECK_EQ(b->nExceptions, 2);
  // A new program starts with 0c, both resize bits set, and is added behind the existing entries;
  // its path is stored in lower case although the file was made as MyTool.EXE.
  WCHECK_STR(b->exceptions[1], "0c " + trv::LowerAscii(file));
  WCHECK_EQ(SendMessageA(p.Item(IDC_EXC_LIST), LB_GETCURSEL, 0, 0), 1);
  WCHECK(p.Checked(IDC_EXC_RESIZE_HEIGHT) && p.Checked(IDC_EXC_RESIZE_WIDTH));
  WCHECK(!p.Checked(IDC_EXC_IGNORE));

  // Cancelled: nothing changes.
  steps = {
      [&] { wtest::Click(p.hwnd(), IDC_EXC_ADD); return true; },
      [&] { return (chooser = wtest::OwnedDialog(p.host)) != nullptr; },
      [&] { wtest::Click(chooser, IDCANCEL); return true; },
      [&] { return !IsWindow(chooser); },
  };
  RunSteps(steps);
  WCHECK_EQ(b->nExceptions, 2);
  WCHECK_EQ(SendMessageA(p.Item(IDC_EXC_LIST), LB_GETCOUNT, 0, 0), 2);
}

// The table is filled to its last slot, so adding must end in a message instead of the file
// chooser.
WTEST(ExceptionsPage, ASixtyFifthProgramIsRefused) {
  trv::SharedBlock* b = FreshBlock();
  for (int i = 0; i < trv::kMaxExceptions; ++i) std::sprintf(b->exceptions[i], "0c prog%d", i);
  b->nExceptions = trv::kMaxExceptions;
  CTrevixDlg owner;
  CExceptionsDlg page(owner);
  Shown<CExceptionsDlg> p(page);

  HWND box = nullptr;
  std::string said;
  std::vector<ModalDriver::Step> steps = {
      [&] { wtest::Click(p.hwnd(), IDC_EXC_ADD); return true; },
      [&] { return (box = wtest::OwnedDialog(p.host)) != nullptr; },
      [&] {
        // 0xFFFF is the id of the static that holds a message box's text.
        said = ItemText(box, 0xFFFF);
        wtest::Click(box, IDOK);
        return true;
      },
      [&] { return !IsWindow(box); },
  };
  RunSteps(steps);
  WCHECK(said.find("64") != std::string::npos);
  WCHECK(said.find("full") != std::string::npos);
  WCHECK(wtest::ThreadDialogs().empty());  // no Open dialog followed
  WCHECK_EQ(b->nExceptions, trv::kMaxExceptions);
  // The last slot keeps its own entry, so the refused addition did not overwrite it.
  WCHECK_STR(b->exceptions[63], "0c prog63");
}
