/*
 * Shows the shared block's exception table in a list box and writes it back after each edit.
 * LoadList copies the entries from ReadExceptions into the list, and from then on an entry lives
 * there, its path as the item text and its flags byte as the item data. A click changes the data
 * of the selected item, and StoreList gathers the whole list through Items and hands it to
 * WriteExceptions. ShowFlags has to follow a selection made in code, because the list box sends
 * LBN_SELCHANGE only for the user's own.
 */
#include "ExceptionsDlg.h"

#include <cstdio>

#include "Choosers.h"
#include "ConfigFolder.h"
#include "dialogs/ExceptionsDlg_ids.h"
#include "resource_ids.h"

namespace {

// Pairs a check box with its flag bit, so that one table serves showing, hiding and storing.
struct FlagBox {
  int id;
  uint8_t bit;
};

// Hidden while the program is ignored entirely.
const FlagBox kFlagBoxes[] = {
    {IDC_EXC_NO_TOPMOST, trv::EX_NO_TOPMOST},     {IDC_EXC_RESIZE_HEIGHT, trv::EX_RESIZE_HEIGHT},
    {IDC_EXC_RESIZE_WIDTH, trv::EX_RESIZE_WIDTH}, {IDC_EXC_NO_FAVREC, trv::EX_NO_FAVREC},
    {IDC_EXC_NO_ROLLUP, trv::EX_NO_ROLLUP},
};

}  // namespace

CExceptionsDlg::CExceptionsDlg(PageHost& host) : ControlPage(IDD_EXCEPTIONS), host_(host) {}

std::unique_ptr<ControlPage> MakeExceptionsPage(PageHost& host, int, const char*) {
  return std::make_unique<CExceptionsDlg>(host);
}

bool CExceptionsDlg::OnInit() {
  LoadList();
  return true;
}

// With no block, or an empty table, the list stays empty; LB_SETCURSEL then selects nothing and
// ShowFlags disables Remove.
void CExceptionsDlg::LoadList() {
  HWND list = Item(IDC_EXC_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (const trv::SharedBlock* b = host_.Block())
    for (const trv::ExceptionItem& item : trv::ReadExceptions(b)) AddItem(item);
  FitListWidth();
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  ShowFlags();
}

int CExceptionsDlg::Selection() const {
  return (int)SendMessageA(Item(IDC_EXC_LIST), LB_GETCURSEL, 0, 0);
}

// LB_ERR is -1 and counts as an empty list, so a loop up to Count does not run.
int CExceptionsDlg::Count() const {
  int count = (int)SendMessageA(Item(IDC_EXC_LIST), LB_GETCOUNT, 0, 0);
  return count < 0 ? 0 : count;
}

void CExceptionsDlg::AddItem(const trv::ExceptionItem& item) {
  HWND list = Item(IDC_EXC_LIST);
  LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)item.name.c_str());
  // A negative index means that the string was not added, and there is no item to hold the flags.
  if (index >= 0) SendMessageA(list, LB_SETITEMDATA, index, item.flags);
}

std::vector<trv::ExceptionItem> CExceptionsDlg::Items() const {
  HWND list = Item(IDC_EXC_LIST);
  std::vector<trv::ExceptionItem> items;
  for (int i = 0; i < Count(); ++i) {
    trv::ExceptionItem item;
    // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes, so the buffer gets one
    // character more and is then cut to the length returned: an 8-character path is read into 9
    // and ends as 8. A failed read gives an empty name but keeps the entry, so entry i stays item
    // i.
    int len = (int)SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (len > 0) {
      item.name.resize(len + 1);
      len = (int)SendMessageA(list, LB_GETTEXT, i, (LPARAM)&item.name[0]);
      item.name.resize(len > 0 ? len : 0);
    }
    item.flags = (uint8_t)SendMessageA(list, LB_GETITEMDATA, i, 0);
    items.push_back(item);
  }
  return items;
}

// Long paths scroll sideways instead of being cut off.
void CExceptionsDlg::FitListWidth() {
  HWND list = Item(IDC_EXC_LIST);
  HDC dc = GetDC(list);
  // The width has to be measured in the list's own font; the old one goes back before the DC is
  // released.
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
  int widest = 0;
  for (const trv::ExceptionItem& item : Items()) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, item.name.c_str(), (int)item.name.size(), &size);
    if (size.cx > widest) widest = size.cx;
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, widest + 8, 0);
}

// CheckDlgButton raises no BN_CLICKED, so filling the boxes runs no handler. ExcludeClicked then
// reads the ignore box just set and hides or shows the others to suit.
void CExceptionsDlg::ShowFlags() {
  int selection = Selection();
  EnableWindow(Item(IDC_EXC_REMOVE), selection >= 0);
  if (selection >= 0) {
    uint8_t flags = (uint8_t)SendMessageA(Item(IDC_EXC_LIST), LB_GETITEMDATA, selection, 0);
    CheckDlgButton(hwnd(), IDC_EXC_IGNORE, (flags & trv::EX_IGNORE) ? BST_CHECKED : BST_UNCHECKED);
    for (const FlagBox& box : kFlagBoxes)
      CheckDlgButton(hwnd(), box.id, (flags & box.bit) ? BST_CHECKED : BST_UNCHECKED);
  }
  ExcludeClicked();
}

// Only the EX_IGNORE bit changes here; the bits of the hidden boxes stay in the item data and show
// again once the ignore box is cleared.
void CExceptionsDlg::ExcludeClicked() {
  bool ignored = IsDlgButtonChecked(hwnd(), IDC_EXC_IGNORE) == BST_CHECKED;
  for (const FlagBox& box : kFlagBoxes) ShowWindow(Item(box.id), ignored ? SW_HIDE : SW_SHOW);
  ShowWindow(Item(IDC_EXC_RESIZE_LABEL), ignored ? SW_HIDE : SW_SHOW);
  int selection = Selection();
  if (selection < 0) return;
  HWND list = Item(IDC_EXC_LIST);
  uint8_t flags = (uint8_t)SendMessageA(list, LB_GETITEMDATA, selection, 0);
  flags = ignored ? (uint8_t)(flags | trv::EX_IGNORE) : (uint8_t)(flags & ~trv::EX_IGNORE);
  SendMessageA(list, LB_SETITEMDATA, selection, flags);
  StoreList();
}

void CExceptionsDlg::FlagClicked(int id, uint8_t bit) {
  int selection = Selection();
  if (selection < 0) return;
  HWND list = Item(IDC_EXC_LIST);
  uint8_t flags = (uint8_t)SendMessageA(list, LB_GETITEMDATA, selection, 0);
  bool checked = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
  flags = checked ? (uint8_t)(flags | bit) : (uint8_t)(flags & ~bit);
  SendMessageA(list, LB_SETITEMDATA, selection, flags);
  StoreList();
}

std::string CExceptionsDlg::ChooseProgram() {
  // "Programs (*.exe)#*.exe#..." with '#' turned into the separating zeros.
  char filter[512];
  int len = std::snprintf(filter, sizeof filter, "%s (*.exe)#*.exe#%s (*.dll)#*.dll#%s (*.*)#*.*#",
                          framework::LoadResString(IDS_FILTER_PROGRAMS).c_str(),
                          framework::LoadResString(IDS_FILTER_LIBRARIES).c_str(),
                          framework::LoadResString(IDS_FILTER_ALL_FILES).c_str());
  // Up to 510 characters pass; longer text gives the empty string that AddProgram also gets on
  // cancel. The closing '#' becomes the first of the two zeros that end a filter list, and
  // filter[len] is the second.
  if (len < 0 || len >= (int)sizeof filter - 1) return std::string();
  for (int i = 0; i < len; ++i)
    if (filter[i] == '#') filter[i] = '\0';
  filter[len] = '\0';

  std::string file;
  if (!framework::ChooseFileToOpen(hwnd(), filter, &file)) return std::string();
  return trv::LowerAscii(file);
}

void CExceptionsDlg::AddProgram() {
  // Refused before the Open dialog, so that no choice is made in vain.
  if (Count() >= trv::kMaxExceptions) {
    char text[256];
    std::snprintf(text, sizeof text, framework::LoadResString(IDS_EXCEPTIONS_FULL).c_str(),
                  trv::kMaxExceptions);
    MessageBoxA(hwnd(), text, ApplicationName().c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string path = ChooseProgram();
  if (path.empty()) return;
  AddItem({path, trv::kNewExceptionFlags});
  FitListWidth();
  SendMessageA(Item(IDC_EXC_LIST), LB_SETCURSEL, Count() - 1, 0);
  ShowFlags();
  StoreList();
}

void CExceptionsDlg::RemoveProgram() {
  int selection = Selection();
  if (selection < 0) return;
  SendMessageA(Item(IDC_EXC_LIST), LB_DELETESTRING, selection, 0);
  FitListWidth();
  ShowFlags();
  // After the deletion nothing is selected, so ExcludeClicked returned before its own StoreList;
  // without this call the block would keep the removed program.
  StoreList();
}

void CExceptionsDlg::StoreList() {
  if (trv::SharedBlock* b = host_.Block()) trv::WriteExceptions(b, Items());
}

bool CExceptionsDlg::OnCommand(int code, int id, HWND control) {
  if (id == IDC_EXC_LIST) {
    if (code == LBN_SELCHANGE) ShowFlags();
    return true;
  }
  if (code != BN_CLICKED) return ControlPage::OnCommand(code, id, control);
  switch (id) {
    case IDC_EXC_ADD:
      AddProgram();
      return true;
    case IDC_EXC_REMOVE:
      RemoveProgram();
      return true;
    case IDC_EXC_IGNORE:
      ExcludeClicked();
      return true;
  }
  for (const FlagBox& box : kFlagBoxes) {
    if (box.id == id) {
      FlagClicked(id, box.bit);
      return true;
    }
  }
  return ControlPage::OnCommand(code, id, control);
}
