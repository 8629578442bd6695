#include "OptionsDlg.h"

#include <cstdint>

#include "PageFields.h"
#include "dialogs/OptionsDlg_ids.h"
#include "resource_ids.h"

namespace {

// StorePercent corrects to this range; DoDataExchange does not, so a loaded value outside it is
// shown as it is until its box loses the focus.
const int kMinPercent = 75;
const int kMaxPercent = 300;

// The sort-column buttons, by index (DetailesView bits 4..7): the column of
// the details view the hook clicks. 0 clicks none, or only the name column
// (thrice) for the reverse order: the dialog's own order is by name.
const int kSortColumnIds[] = {IDC_OPT_SORT_NAME, IDC_OPT_SORT_SIZE, IDC_OPT_SORT_TYPE,
                              IDC_OPT_SORT_DATE};
const int kSortColumnCount = 4;

// Greyed while the details view is off.
const int kDetailsControls[] = {IDC_OPT_SIZE_COLUMNS,     IDC_OPT_SORT_NAME,        IDC_OPT_SORT_SIZE,
                                IDC_OPT_SORT_TYPE,        IDC_OPT_SORT_DATE,        IDC_OPT_SORT_ASCENDING,
                                IDC_OPT_SORT_DESCENDING,  IDC_OPT_SORT_GROUP,       IDC_OPT_SORT_BY_LABEL,
                                IDC_OPT_SORT_ORDER_LABEL};

void SetBit(uint32_t& field, uint32_t bit, bool on) { field = on ? (field | bit) : (field & ~bit); }

}  // namespace

COptionsDlg::COptionsDlg(PageHost& host) : ControlPage(IDD_OPTIONS), host_(host) {}

std::unique_ptr<ControlPage> MakeOptionsPage(PageHost& host, int, const char*) {
  return std::make_unique<COptionsDlg>(host);
}

void COptionsDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Check(IDC_OPT_DETAILS, details_);
  dx.Check(IDC_OPT_SIZE_COLUMNS, sizeColumns_);
  dx.Check(IDC_OPT_RESIZE, resize_);
  dx.Int(IDC_OPT_WIDTH, width_, INT16_MIN, INT16_MAX);
  dx.Int(IDC_OPT_HEIGHT, height_, INT16_MIN, INT16_MAX);
  // The sort-column ids are not consecutive: set here, read by their handlers.
  if (!dx.saving())
    for (int i = 0; i < kSortColumnCount; ++i)
      CheckDlgButton(hwnd(), kSortColumnIds[i], i == sortColumn_ ? BST_CHECKED : BST_UNCHECKED);
  dx.Radio(IDC_OPT_SORT_ASCENDING, IDC_OPT_SORT_DESCENDING, sortDescending_);
  dx.Radio(IDC_OPT_CLICK_OFF, IDC_OPT_CLICK_ANY, clickDir_);
}

bool COptionsDlg::OnInit() {
  SendMessageA(Item(IDC_OPT_WIDTH), EM_LIMITTEXT, 12, 0);
  SendMessageA(Item(IDC_OPT_HEIGHT), EM_LIMITTEXT, 12, 0);
  RefreshFromBlock();
  return true;
}

void COptionsDlg::RefreshFromBlock() {
  if (const trv::SharedBlock* b = host_.Block()) {
    details_ = (b->DetailesView & trv::DV_DETAILS) != 0;
    sizeColumns_ = (b->DetailesView & trv::DV_SIZE_COLUMNS) != 0;
    resize_ = (b->ResizeFlags & 1) != 0;
    height_ = b->ResizeHeight;
    width_ = b->ResizeWidth;
    // A column above 3 selects no button.
    sortColumn_ = (int)((b->DetailesView & trv::DV_SORT_COLUMN_MASK) >> trv::DV_SORT_COLUMN_SHIFT);
    sortDescending_ = (b->DetailesView & trv::DV_REVERSE_SORT) ? 1 : 0;
    clickDir_ = b->nWantClickDir;
  }
  EnableDetailsControls();
  UpdateData(false);
}

void COptionsDlg::EnableDetailsControls() {
  for (int id : kDetailsControls) EnableWindow(Item(id), details_);
}

bool COptionsDlg::OnCommand(int code, int id, HWND control) {
  if (code == EN_KILLFOCUS && (id == IDC_OPT_WIDTH || id == IDC_OPT_HEIGHT)) {
    StorePercent(id);
    return true;
  }
  if (code != BN_CLICKED) return ControlPage::OnCommand(code, id, control);
  for (int i = 0; i < kSortColumnCount; ++i) {
    if (kSortColumnIds[i] == id) {
      SortColumnClicked(i);
      return true;
    }
  }
  trv::SharedBlock* b = host_.Block();
  switch (id) {
    case IDC_OPT_DETAILS:
    case IDC_OPT_SIZE_COLUMNS:
    case IDC_OPT_RESIZE:
      FlagClicked(id);
      return true;
    case IDC_OPT_SORT_ASCENDING:
    case IDC_OPT_SORT_DESCENDING:
      sortDescending_ = id == IDC_OPT_SORT_DESCENDING ? 1 : 0;
      if (b) SetBit(b->DetailesView, trv::DV_REVERSE_SORT, sortDescending_ == 1);
      return true;
    case IDC_OPT_CLICK_OFF:
    case IDC_OPT_CLICK_EXPLORER:
    case IDC_OPT_CLICK_ANY: {
      framework::DataExchange dx(*this, true);
      dx.Radio(IDC_OPT_CLICK_OFF, IDC_OPT_CLICK_ANY, clickDir_);
      if (b && clickDir_ >= 0) b->nWantClickDir = clickDir_;
      return true;
    }
  }
  return ControlPage::OnCommand(code, id, control);
}

void COptionsDlg::FlagClicked(int id) {
  bool checked = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
  trv::SharedBlock* b = host_.Block();
  if (id == IDC_OPT_DETAILS) {
    details_ = checked;
    if (b) SetBit(b->DetailesView, trv::DV_DETAILS, checked);
    EnableDetailsControls();
  } else if (id == IDC_OPT_SIZE_COLUMNS) {
    sizeColumns_ = checked;
    if (b) SetBit(b->DetailesView, trv::DV_SIZE_COLUMNS, checked);
  } else {
    resize_ = checked;
    // The page changes bit 0 only; the other bits of ResizeFlags are kept.
    if (b) b->ResizeFlags = (int16_t)(checked ? (b->ResizeFlags | 1) : (b->ResizeFlags & ~1));
  }
}

void COptionsDlg::SortColumnClicked(int column) {
  sortColumn_ = column;
  trv::SharedBlock* b = host_.Block();
  if (!b) return;
  // The old column is cleared before the new one goes in. With the field in bits 4 to 7, column 1
  // is 0x10 and column 2 is 0x20; or-ing alone would turn a change from 1 to 2 into 0x30, which is
  // column 3.
  b->DetailesView = (b->DetailesView & ~trv::DV_SORT_COLUMN_MASK) |
                    ((uint32_t)column << trv::DV_SORT_COLUMN_SHIFT);
}

// Accepts the whole 16-bit range so that a number outside the limits is corrected and not refused:
// 50 becomes 75 and 400 becomes 300, while 40000 is refused and the previous value is used. The
// result is written back to the box, which then shows what was stored.
void COptionsDlg::StorePercent(int id) {
  int& value = id == IDC_OPT_WIDTH ? width_ : height_;
  // A refused text leaves the previous value, which is then corrected and
  // stored again like a typed one.
  ReadNumberBox(*this, id, value, INT16_MIN, INT16_MAX);
  if (value < kMinPercent) value = kMinPercent;
  if (value > kMaxPercent) value = kMaxPercent;
  SetDlgItemInt(hwnd(), id, (UINT)value, TRUE);
  if (trv::SharedBlock* b = host_.Block()) (id == IDC_OPT_WIDTH ? b->ResizeWidth : b->ResizeHeight) = (int16_t)value;
}
