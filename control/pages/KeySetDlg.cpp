#include "KeySetDlg.h"

#include <commctrl.h>

#include "HotKeyRule.h"
#include "LateBound.h"
#include "MutexM.h"
#include "PageFields.h"
#include "dialogs/KeySetDlg_ids.h"
#include "resource_ids.h"

namespace {

// Check boxes stored on click, with their block field.
struct CheckField {
  int id;
  uint8_t trv::SharedBlock::*field;
};

// The numbering box is not listed, as it is stored by StoreOnDeactivation and not on click.
const CheckField kCheckFields[] = {
    {IDC_KEY_RECENT_PATH, &trv::SharedBlock::RecentPath},
    {IDC_KEY_RECENT_SORT, &trv::SharedBlock::RecentSort},
    {IDC_KEY_RECENT_FROM_WIN, &trv::SharedBlock::RecentFromWin},
    {IDC_KEY_SYS_TOPMOST, &trv::SharedBlock::SysTopmost},
    {IDC_KEY_SYS_ROLLUP, &trv::SharedBlock::SysRollup},
};

}  // namespace

CKeySetDlg::CKeySetDlg(PageHost& host) : ControlPage(IDD_HOTKEYS), host_(host) {}

std::unique_ptr<ControlPage> MakeKeySetPage(PageHost& host, int, const char*) {
  // The template's hot-key controls need their class before the page is made.
  framework::RegisterControlClasses(ICC_HOTKEY_CLASS);
  return std::make_unique<CKeySetDlg>(host);
}

void CKeySetDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Int(IDC_KEY_MAX_RECENT, maxRecent_, 0, trv::kMaxRecentDirs);
}

bool CKeySetDlg::OnInit() {
  // HKM_SETRULES names the refused combinations and the modifiers that the control puts in their
  // place.
  for (int id : {IDC_KEY_FAVORITES, IDC_KEY_RECENT})
    SendMessageA(Item(id), HKM_SETRULES, trv::kHotKeyRefusedCombinations,
                 MAKELPARAM(trv::kHotKeyReplacementModifiers, 0));
  // Keeps typed text well below the 64-byte buffer from which ReadNumberBox parses it for a hidden
  // window.
  SendMessageA(Item(IDC_KEY_MAX_RECENT), EM_LIMITTEXT, 12, 0);
  host_.RegisterHotKeyPage(this);
  RefreshFromBlock();
  return true;
}

void CKeySetDlg::RefreshFromBlock() {
  const trv::SharedBlock* b = host_.Block();
  if (!b) return;
  // The control's word holds the virtual key in the low byte and the HOTKEYF modifiers in the high
  // one: Ctrl+Alt+F is 0x0646.
  SendMessageA(Item(IDC_KEY_FAVORITES), HKM_SETHOTKEY, trv::HotKeyWordFromBlock(b->wFavKey, b->wFavMod), 0);
  SendMessageA(Item(IDC_KEY_RECENT), HKM_SETHOTKEY, trv::HotKeyWordFromBlock(b->wRecKey, b->wRecMod), 0);
  CheckDlgButton(hwnd(), IDC_KEY_RECENT_NUMBERS, b->bRecAddNum ? BST_CHECKED : BST_UNCHECKED);
  for (const CheckField& c : kCheckFields)
    CheckDlgButton(hwnd(), c.id, b->*c.field ? BST_CHECKED : BST_UNCHECKED);
  // UpdateData(false) copies the member into the box through DoDataExchange, so the member has to
  // be set first.
  maxRecent_ = b->nMaxRecent;
  UpdateData(false);
}

void CKeySetDlg::StoreOnDeactivation() {
  trv::SharedBlock* b = host_.Block();
  if (!b) return;
  trv::StoredHotKey fav =
      trv::StoredHotKeyFromWord((uint16_t)SendMessageA(Item(IDC_KEY_FAVORITES), HKM_GETHOTKEY, 0, 0));
  trv::StoredHotKey rec =
      trv::StoredHotKeyFromWord((uint16_t)SendMessageA(Item(IDC_KEY_RECENT), HKM_GETHOTKEY, 0, 0));
  b->wFavKey = fav.key;
  b->wFavMod = fav.modifiers;
  b->wRecKey = rec.key;
  b->wRecMod = rec.modifiers;
  b->bRecAddNum = Checked(IDC_KEY_RECENT_NUMBERS) ? 1 : 0;
}

void CKeySetDlg::ReadChecks(trv::PageChecks* checks) const {
  checks->recentPath = Checked(IDC_KEY_RECENT_PATH);
  checks->recentSort = Checked(IDC_KEY_RECENT_SORT);
  checks->recentFromWin = Checked(IDC_KEY_RECENT_FROM_WIN);
  checks->sysTopmost = Checked(IDC_KEY_SYS_TOPMOST);
  checks->sysRollup = Checked(IDC_KEY_SYS_ROLLUP);
}

bool CKeySetDlg::Checked(int id) const { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; }

bool CKeySetDlg::OnCommand(int code, int id, HWND control) {
  if (code == EN_KILLFOCUS && id == IDC_KEY_MAX_RECENT) {
    StoreMaxRecent();
    return true;
  }
  // The hot-key controls report every change as EN_CHANGE.
  if (code == EN_CHANGE && (id == IDC_KEY_FAVORITES || id == IDC_KEY_RECENT)) {
    KeepHotKeyRule(id);
    return true;
  }
  if (code == BN_CLICKED) {
    for (const CheckField& c : kCheckFields) {
      if (c.id == id) {
        if (trv::SharedBlock* b = host_.Block()) b->*c.field = Checked(id) ? 1 : 0;
        return true;
      }
    }
  }
  return ControlPage::OnCommand(code, id, control);
}

// The control applies the rule it was given as keys are typed; a control
// that does not is corrected here: no typed key stays plain, with Shift
// alone or with Alt alone.
void CKeySetDlg::KeepHotKeyRule(int id) {
  uint16_t typed = (uint16_t)SendMessageA(Item(id), HKM_GETHOTKEY, 0, 0);
  // The key is set only on a difference, so an EN_CHANGE for one that already obeys the rule ends
  // here.
  uint16_t ruled = trv::ApplyHotKeyRule(typed);
  if (ruled != typed) SendMessageA(Item(id), HKM_SETHOTKEY, ruled, 0);
}

void CKeySetDlg::StoreMaxRecent() {
  if (!ReadNumberBox(*this, IDC_KEY_MAX_RECENT, maxRecent_, 0, trv::kMaxRecentDirs)) return;
  trv::SharedBlock* b = host_.Block();
  if (!b) return;
  // Hosts move the list under M; without it the list stays as it is.
  trv::MutexMHold m;
  if (!m) return;
  b->nMaxRecent = (int16_t)maxRecent_;
  // The surplus folders drop off the end of the list.
  if (b->nRecent > b->nMaxRecent) b->nRecent = b->nMaxRecent;
}
