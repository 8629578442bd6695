#include "SettingsDlg.h"

#include "HookToggle.h"
#include "PageFields.h"
#include "dialogs/SettingsDlg_ids.h"
#include "resource_ids.h"

namespace {

const int kMaxPixelsLeft = 600;
const int kMaxMaxPixelsLeft = 1000;

struct ButtonBox {
  int id;
  uint32_t bit;
};

// The explore-verb box is a DisplayButtons bit too but is not in this table, so a click on it
// leaves the hooks and the tray icon alone.
const ButtonBox kButtonBoxes[] = {
    {IDC_SET_TOPMOST, trv::DB_TOPMOST},
    {IDC_SET_FAV_FILEDLG, trv::DB_FAV_FILEDLG},
    {IDC_SET_REC_FILEDLG, trv::DB_REC_FILEDLG},
    {IDC_SET_FAV_EXPLORER, trv::DB_FAV_EXPLORER},
    {IDC_SET_REC_EXPLORER, trv::DB_REC_EXPLORER},
    {IDC_SET_ROLLUP, trv::DB_ROLLUP},
};

}  // namespace

CSettingsDlg::CSettingsDlg(PageHost& host) : ControlPage(IDD_SETTINGS), host_(host) {}

std::unique_ptr<ControlPage> MakeSettingsPage(PageHost& host, int, const char*) {
  return std::make_unique<CSettingsDlg>(host);
}

void CSettingsDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Int(IDC_SET_PIXELS_LEFT, pixelsLeft_, 0, kMaxPixelsLeft);
  dx.Int(IDC_SET_MAX_PIXELS_LEFT, maxPixelsLeft_, 0, kMaxMaxPixelsLeft);
}

bool CSettingsDlg::OnInit() {
  SendMessageA(Item(IDC_SET_PIXELS_LEFT), EM_LIMITTEXT, 12, 0);
  SendMessageA(Item(IDC_SET_MAX_PIXELS_LEFT), EM_LIMITTEXT, 12, 0);
  host_.RegisterSettingsPage(this);
  RefreshFromBlock();
  return true;
}

void CSettingsDlg::RefreshFromBlock() {
  if (const trv::SharedBlock* b = host_.Block()) {
    pixelsLeft_ = b->nPixelsLeft;
    maxPixelsLeft_ = b->nMaxPixelsLeft;
    for (const ButtonBox& box : kButtonBoxes)
      CheckDlgButton(hwnd(), box.id, (b->DisplayButtons & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd(), IDC_SET_EXPLORE_VERB,
                   (b->DisplayButtons & trv::DB_EXPLORE_VERB) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd(), IDC_SET_CLASSIC, b->bNoXpStyle ? BST_CHECKED : BST_UNCHECKED);
    EnableTrayIconCheck(b->DisplayButtons != 0);
  }
  UpdateData(false);
}

bool CSettingsDlg::TrayIconChecked() const {
  return IsDlgButtonChecked(hwnd(), IDC_SET_TRAY_ICON) == BST_CHECKED;
}

void CSettingsDlg::SetTrayIconChecked(bool checked) {
  CheckDlgButton(hwnd(), IDC_SET_TRAY_ICON, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CSettingsDlg::EnableTrayIconCheck(bool enable) { EnableWindow(Item(IDC_SET_TRAY_ICON), enable); }

bool CSettingsDlg::OnCommand(int code, int id, HWND control) {
  if (code == EN_KILLFOCUS && (id == IDC_SET_PIXELS_LEFT || id == IDC_SET_MAX_PIXELS_LEFT)) {
    StoreNumber(id);
    return true;
  }
  if (code != BN_CLICKED) return ControlPage::OnCommand(code, id, control);
  bool checked = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
  for (const ButtonBox& box : kButtonBoxes) {
    if (box.id == id) {
      ButtonClicked(id, box.bit);
      return true;
    }
  }
  trv::SharedBlock* b = host_.Block();
  switch (id) {
    case IDC_SET_EXPLORE_VERB:
      if (b) b->DisplayButtons = checked ? (b->DisplayButtons | trv::DB_EXPLORE_VERB)
                                         : (b->DisplayButtons & ~trv::DB_EXPLORE_VERB);
      return true;
    case IDC_SET_CLASSIC:
      if (b) b->bNoXpStyle = checked ? 1 : 0;
      BroadcastFrameRepaint();
      return true;
    case IDC_SET_TRAY_ICON:
      host_.UpdateTrayIcon(checked ? PageHost::TrayMode::kRefresh : PageHost::TrayMode::kRemove);
      return true;
  }
  return ControlPage::OnCommand(code, id, control);
}

void CSettingsDlg::ButtonClicked(int id, uint32_t bit) {
  trv::SharedBlock* b = host_.Block();
  if (!b) return;
  bool checked = IsDlgButtonChecked(hwnd(), id) == BST_CHECKED;
  uint32_t before = b->DisplayButtons;
  b->DisplayButtons = checked ? (before | bit) : (before & ~bit);
  // The hooks' toggle also enables the tray-icon box exactly while they are in.
  host_.FollowButtonSettings(before);
  host_.UpdateTrayIcon(PageHost::TrayMode::kRefresh);
}

void CSettingsDlg::StoreNumber(int id) {
  bool gap = id == IDC_SET_PIXELS_LEFT;
  int& value = gap ? pixelsLeft_ : maxPixelsLeft_;
  if (!ReadNumberBox(*this, id, value, 0, gap ? kMaxPixelsLeft : kMaxMaxPixelsLeft)) return;
  trv::SharedBlock* b = host_.Block();
  if (!b) return;
  int32_t& stored = gap ? b->nPixelsLeft : b->nMaxPixelsLeft;
  if (stored == value) return;  // each leaving of the box would repaint every window
  stored = value;
  BroadcastFrameRepaint();
}
