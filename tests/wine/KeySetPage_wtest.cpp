// The hot-keys page: keys and numbering stored when the page is left, typed
// keys following the rule, the recent menu's boxes and length.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HotKeyRule.h"
#include "KeySetDlg.h"
#include "PageFixture.h"
#include "TrevixDlg.h"
#include "dialogs/KeySetDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using namespace pages;
using wtest::ItemText;

WTEST(KeySetPage, HotKeysAndNumberingAreStoredOnDeactivation) {
  trv::SharedBlock* b = FreshBlock();
  // The values are set before the page is shown, because its controls are filled from the block at
  // that point.
  b->wFavKey = VK_F2;
  b->wFavMod = trv::HK_CONTROL;
  b->wRecKey = VK_HOME;
  b->wRecMod = trv::HK_CONTROL | trv::HK_SHIFT;
  b->bRecAddNum = 1;
  b->nMaxRecent = 8;
  CTrevixDlg owner;
  CKeySetDlg page(owner);
  Shown<CKeySetDlg> p(page);
  p.ExpectTextsFit();
  // The control packs the key into the low byte and its HOTKEYF_ flags into the high byte. The
  // block keeps key and modifiers in separate fields with trv::HK_ flags, so the page has to
  // translate in both directions.
  WCHECK_EQ(SendMessageA(p.Item(IDC_KEY_FAVORITES), HKM_GETHOTKEY, 0, 0), MAKEWORD(VK_F2, HOTKEYF_CONTROL));
  // Home is an extended key: the control gets the bit that names it right.
  WCHECK_EQ(SendMessageA(p.Item(IDC_KEY_RECENT), HKM_GETHOTKEY, 0, 0),
            MAKEWORD(VK_HOME, HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_EXT));
  WCHECK(p.Checked(IDC_KEY_RECENT_NUMBERS));
  WCHECK_STR(ItemText(p.hwnd(), IDC_KEY_MAX_RECENT), "8");

  SendMessageA(p.Item(IDC_KEY_FAVORITES), HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_ALT | HOTKEYF_CONTROL), 0);
  // Zero empties the control, which must come out as key 0 and modifiers 0 in the block.
  SendMessageA(p.Item(IDC_KEY_RECENT), HKM_SETHOTKEY, 0, 0);
  p.Click(IDC_KEY_RECENT_NUMBERS);
  // Nothing reaches the block before the control window is left.
  WCHECK_EQ(b->wFavKey, VK_F2);
  WCHECK_EQ(b->bRecAddNum, 1);
  page.StoreOnDeactivation();
  WCHECK_EQ(b->wFavKey, 'K');
  WCHECK_EQ(b->wFavMod, trv::HK_ALT | trv::HK_CONTROL);
  WCHECK_EQ(b->wRecKey, 0);  // cleared: the hot key is off
  WCHECK_EQ(b->wRecMod, 0);
  WCHECK_EQ(b->bRecAddNum, 0);

  // The extended bit never reaches the block: the hook library would not match it.
  SendMessageA(p.Item(IDC_KEY_RECENT), HKM_SETHOTKEY,
               MAKEWORD(VK_RIGHT, HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_EXT), 0);
  page.StoreOnDeactivation();
  WCHECK_EQ(b->wRecKey, VK_RIGHT);
  WCHECK_EQ(b->wRecMod, trv::HK_CONTROL | trv::HK_SHIFT);
}

WTEST(KeySetPage, TypedKeysFollowTheRule) {
  FreshBlock();
  CTrevixDlg owner;
  CKeySetDlg page(owner);
  Shown<CKeySetDlg> p(page);
  HWND control = p.Item(IDC_KEY_FAVORITES);
  // A key typed alone, with Shift or with Alt becomes Ctrl+Shift plus the key, so Shift+B is shown
  // as Ctrl+Shift+B. Ctrl alone is enough and stays, as with Ctrl+D. Function keys get no
  // exception: a bare F5 also becomes Ctrl+Shift+F5.
  const struct {
    UINT modifier;  // 0: none
    UINT key;
    WORD shown;
  } cases[] = {
      {0, 'A', MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
      {VK_SHIFT, 'B', MAKEWORD('B', HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
      {VK_MENU, 'C', MAKEWORD('C', HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
      {VK_CONTROL, 'D', MAKEWORD('D', HOTKEYF_CONTROL)},
      {0, VK_F5, MAKEWORD(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
  };
  for (const auto& c : cases) {
    // With Alt held, Windows delivers keys as WM_SYSKEY messages, so both the modifier and the
    // letter are sent that way.
    UINT down = c.modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
    UINT up = c.modifier == VK_MENU ? WM_SYSKEYUP : WM_KEYUP;
    // The modifier goes down before the key and up after it. Sent messages do not change the
    // thread's key state, so the control has only this order to go by, and a modifier left down
    // could spill into the next row.
    if (c.modifier) SendMessageA(control, down, c.modifier, 0);
    SendMessageA(control, down, c.key, 0);
    SendMessageA(control, up, c.key, 0);
    if (c.modifier) SendMessageA(control, up, c.modifier, 0);
    WCHECK_EQ(SendMessageA(control, HKM_GETHOTKEY, 0, 0), c.shown);
  }
  page.StoreOnDeactivation();
  // Each row replaced the one before, so the block receives the last one, F5 with Ctrl+Shift.
  WCHECK_EQ(TheApp().block->wFavKey, VK_F5);
  WCHECK_EQ(TheApp().block->wFavMod, trv::HK_CONTROL | trv::HK_SHIFT);
}

WTEST(KeySetPage, RecentMenuBoxesAndLength) {
  trv::SharedBlock* b = FreshBlock();
  b->nMaxRecent = 8;
  b->nRecent = 8;
  b->RecentSort = 1;
  CTrevixDlg owner;
  // Quiet keeps the page's messages in a list, which lets the refused length below be checked by
  // count and text.
  Quiet<CKeySetDlg> page(owner);
  Shown<Quiet<CKeySetDlg>> p(page);

  const struct {
    int id;
    uint8_t trv::SharedBlock::*field;
  } boxes[] = {{IDC_KEY_RECENT_PATH, &trv::SharedBlock::RecentPath},
               {IDC_KEY_RECENT_SORT, &trv::SharedBlock::RecentSort},
               {IDC_KEY_RECENT_FROM_WIN, &trv::SharedBlock::RecentFromWin},
               {IDC_KEY_SYS_TOPMOST, &trv::SharedBlock::SysTopmost},
               {IDC_KEY_SYS_ROLLUP, &trv::SharedBlock::SysRollup}};
  // These boxes write to the block at each click, unlike the keys and the numbering. RecentSort
  // starts at 1 and so goes to 0, while the other four go from 0 to 1; both directions are
  // covered.
  for (const auto& box : boxes) {
    uint8_t before = b->*box.field;
    p.Click(box.id);
    WCHECK_EQ(b->*box.field, before ? 0 : 1);
  }
  trv::PageChecks checks;
  // The page's own reading of its boxes must agree with what the clicks left in the block.
  page.ReadChecks(&checks);
  WCHECK(checks.recentPath && !checks.recentSort && checks.recentFromWin && checks.sysTopmost &&
         checks.sysRollup);

  // The length takes effect as it is typed: with 8 entries and a new limit of 3, the count is cut
  // to 3.
  p.Type(IDC_KEY_MAX_RECENT, "3");
  WCHECK_EQ(b->nMaxRecent, 3);
  WCHECK_EQ(b->nRecent, 3);  // the five oldest are dropped
  p.Type(IDC_KEY_MAX_RECENT, "40");
  // 40 is above the limit of 32, so it causes exactly one message and the stored 3 stays.
  WCHECK_EQ(page.messages.size(), (size_t)1);
  if (!page.messages.empty()) WCHECK_STR(page.messages[0], "Enter a whole number from 0 to 32.");
  WCHECK_EQ(b->nMaxRecent, 3);
  p.Type(IDC_KEY_MAX_RECENT, "32");
  WCHECK_EQ(b->nMaxRecent, 32);
  // A higher limit does not bring dropped entries back.
  WCHECK_EQ(b->nRecent, 3);
  // 0 is the lowest valid length, not an error, and empties the list.
  p.Type(IDC_KEY_MAX_RECENT, "0");
  WCHECK_EQ(b->nRecent, 0);
}
