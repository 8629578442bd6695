// The settings page: what it shows of the block, the buttons that install
// and remove the hooks, roll-up off unrolling every rolled window, and gaps
// outside their range.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "SettingsDlg.h"
#include "TrevixDlg.h"
#include "dialogs/SettingsDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using namespace pages;
using wtest::ItemText;

namespace {

// Drives the settings page through its controls and checks the effect on the shared block, the
// hooks and other windows. Each test sets up a FreshBlock before the page is shown, since the page
// takes its first checks and numbers from it, then acts through the Shown wrapper and reads the
// block back. The roll-up test adds plain windows whose procedure counts unroll messages in this
// map, keyed by window; the map outlives a test, so it is cleared before use.
std::map<HWND, int> g_unrollsSeen;

// Counts a WM_NULL only when both parameters hold UNROLL_MAGIC. lParam is cut to 32 bits first, so
// a sign-extended value still matches.
LRESULT CALLBACK RolledWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NULL && wParam == trv::UNROLL_MAGIC && (uint32_t)lParam == trv::UNROLL_MAGIC)
    ++g_unrollsSeen[hwnd];
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Fills the slot by hand with a window that is never shown; a rolledHeight of 0 stands for a
// window that is not rolled. The class is registered on the first call only, because a second
// registration of the same name would fail. The caller destroys the window, and the slot keeps the
// handle after that.
HWND MakeRolledWindow(trv::SharedBlock* b, int slot, int rolledHeight) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RolledWindowProc;
    wc.lpszClassName = "PagesRolledWindow";
    RegisterClassA(&wc);
  }
  HWND hwnd = CreateWindowExA(0, "PagesRolledWindow", "rolled", WS_OVERLAPPED, 0, 0, 100, 100,
                              nullptr, nullptr, nullptr, nullptr);
  trv::WindowSlot* s = trv::SlotAt(b, slot);
  s->hwnd = (uint32_t)(UINT_PTR)hwnd;
  s->nRolledHeight = rolledHeight;
  return hwnd;
}

}  // namespace

WTEST(SettingsPage, ShowsTheBlockAndItsTextsFit) {
  trv::SharedBlock* b = FreshBlock();
  b->DisplayButtons = trv::DB_TOPMOST | trv::DB_ROLLUP | trv::DB_REC_EXPLORER | trv::DB_EXPLORE_VERB;
  b->bNoXpStyle = 1;
  b->nPixelsLeft = 7;
  b->nMaxPixelsLeft = 250;
  // The order of these three matters: locals are destroyed in reverse, so the wrapper goes before
  // its page and the page before its owner.
  CTrevixDlg owner;
  CSettingsDlg page(owner);
  Shown<CSettingsDlg> p(page);
  p.ExpectTextsFit();
  // WS_CAPTION is two style bits, border and dialog frame, and neither may be set. The window text
  // can still be read without a caption bar.
  WCHECK(!(GetWindowLongA(p.hwnd(), GWL_STYLE) & WS_CAPTION));
  WCHECK_STR(wtest::WindowClass(p.hwnd()), "#32770");
  char caption[64] = "";
  GetWindowTextA(p.hwnd(), caption, sizeof caption);
  WCHECK_STR(caption, "Settings");

  const struct {
    int id;
    bool checked;
  } boxes[] = {{IDC_SET_TOPMOST, true},       {IDC_SET_FAV_FILEDLG, false},
               {IDC_SET_REC_FILEDLG, false},  {IDC_SET_FAV_EXPLORER, false},
               {IDC_SET_REC_EXPLORER, true},  {IDC_SET_ROLLUP, true},
               {IDC_SET_EXPLORE_VERB, true},  {IDC_SET_CLASSIC, true}};
  for (const auto& box : boxes) WCHECK_EQ(p.Checked(box.id), box.checked);
  WCHECK_STR(ItemText(p.hwnd(), IDC_SET_PIXELS_LEFT), "7");
  WCHECK_STR(ItemText(p.hwnd(), IDC_SET_MAX_PIXELS_LEFT), "250");
  // The tray-icon box is usable while a button bit is set; with DisplayButtons at 0 further down
  // it must be disabled.
  WCHECK(p.Enabled(IDC_SET_TRAY_ICON));

  // The tray-icon box is the control window's to set; a load refreshes the rest.
  page.SetTrayIconChecked(false);
  WCHECK(!page.TrayIconChecked());
  b->DisplayButtons = 0;
  b->bNoXpStyle = 0;
  page.RefreshFromBlock();
  for (const auto& box : boxes) WCHECK(!p.Checked(box.id));
  WCHECK(!p.Enabled(IDC_SET_TRAY_ICON));
  WCHECK(!page.TrayIconChecked());
}

WTEST(SettingsPage, FirstButtonOnInstallsTheHooksAndLastOffRemovesThem) {
  trv::SharedBlock* b = FreshBlock();
  WCHECK(!TheApp().hooks.installed());
  CTrevixDlg owner;
  CSettingsDlg page(owner);
  Shown<CSettingsDlg> p(page);
  WCHECK(!p.Enabled(IDC_SET_TRAY_ICON));

  p.Click(IDC_SET_FAV_FILEDLG);
  WCHECK(TheApp().hooks.installed());
  // The hook library's view of the block is the program's block from now on.
  b = TheApp().block;
  WCHECK_EQ(b->DisplayButtons, trv::DB_FAV_FILEDLG);
  WCHECK(p.Enabled(IDC_SET_TRAY_ICON));

  // Each row gives the whole DisplayButtons value after its click and builds on the row before, so
  // the order is fixed. The click above left 0x02; the first row adds 0x01 to make 0x03. A second
  // click on a box clears its bit: IDC_SET_FAV_FILEDLG turns 0x803f into 0x803d.
  const struct {
    int id;
    uint32_t displayButtons;
    bool installed;
  } clicks[] = {
      {IDC_SET_TOPMOST, 0x03, true},       {IDC_SET_REC_FILEDLG, 0x07, true},
      {IDC_SET_FAV_EXPLORER, 0x0f, true},  {IDC_SET_REC_EXPLORER, 0x1f, true},
      {IDC_SET_ROLLUP, 0x3f, true},        {IDC_SET_EXPLORE_VERB, 0x803f, true},
      {IDC_SET_FAV_FILEDLG, 0x803d, true}, {IDC_SET_REC_FILEDLG, 0x8039, true},
      {IDC_SET_FAV_EXPLORER, 0x8031, true}, {IDC_SET_REC_EXPLORER, 0x8021, true},
      {IDC_SET_ROLLUP, 0x8001, true},
      // Clearing the last button removes the hooks; the verb bit alone keeps nothing in.
      {IDC_SET_TOPMOST, 0x8000, false},    {IDC_SET_EXPLORE_VERB, 0x0000, false},
      {IDC_SET_ROLLUP, 0x0020, true},      {IDC_SET_ROLLUP, 0x0000, false},
  };
  for (const auto& c : clicks) {
    p.Click(c.id);
    // The block is looked up again after each click, because the last rows remove the hooks and
    // install them once more.
    WCHECK_EQ(TheApp().block->DisplayButtons, c.displayButtons);
    WCHECK_EQ(TheApp().hooks.installed(), c.installed);
    WCHECK_EQ(p.Enabled(IDC_SET_TRAY_ICON), c.installed);
  }

  // The classic box writes its own field, and using it while no button is on must not bring the
  // hooks in.
  p.Click(IDC_SET_CLASSIC);
  WCHECK_EQ(TheApp().block->bNoXpStyle, 1);
  p.Click(IDC_SET_CLASSIC);
  WCHECK_EQ(TheApp().block->bNoXpStyle, 0);
  WCHECK(!TheApp().hooks.installed());
}

WTEST(SettingsPage, RollUpOffUnrollsEveryRolledWindow) {
  trv::SharedBlock* b = FreshBlock();
  WCHECK(!TheApp().hooks.installed());  // no hook library answers in this process
  b->DisplayButtons = trv::DB_ROLLUP;
  g_unrollsSeen.clear();
  HWND first = MakeRolledWindow(b, 3, 24);
  // A height of -1 counts as rolled, just as 24 does.
  HWND second = MakeRolledWindow(b, 128, -1);
  HWND notRolled = MakeRolledWindow(b, 40, 0);
  HWND gone = MakeRolledWindow(b, 7, 24);
  // The slot still holds this handle and a rolled height, so the click has to get past a window
  // that no longer exists.
  DestroyWindow(gone);
  trv::SlotAt(b, 9)->hwnd = 1;  // a slot being taken
  trv::SlotAt(b, 9)->nRolledHeight = 24;

  CTrevixDlg owner;
  CSettingsDlg page(owner);
  Shown<CSettingsDlg> p(page);
  WCHECK(p.Checked(IDC_SET_ROLLUP));
  p.Click(IDC_SET_ROLLUP);
  WCHECK_EQ(b->DisplayButtons, 0u);
  WCHECK_EQ(g_unrollsSeen[first], 1);
  WCHECK_EQ(g_unrollsSeen[second], 1);
  WCHECK_EQ(g_unrollsSeen[notRolled], 0);
  // The lookups above insert their keys, even the 0 for notRolled, so a size of 3 means that no
  // further window was counted.
  WCHECK_EQ(g_unrollsSeen.size(), (size_t)3);
  DestroyWindow(first);
  DestroyWindow(second);
  DestroyWindow(notRolled);
}

WTEST(SettingsPage, GapsOutsideTheirRangeAreRefused) {
  trv::SharedBlock* b = FreshBlock();
  b->nPixelsLeft = 5;
  b->nMaxPixelsLeft = 9;
  CTrevixDlg owner;
  Quiet<CSettingsDlg> page(owner);
  Shown<Quiet<CSettingsDlg>> p(page);

  // A real focus move: refused, the message said, the focus back in the box.
  SetFocus(p.Item(IDC_SET_PIXELS_LEFT));
  // This only fills the box. The value is judged when the focus leaves it on the next line.
  SetDlgItemTextA(p.hwnd(), IDC_SET_PIXELS_LEFT, "700");
  SetFocus(p.Item(IDC_SET_MAX_PIXELS_LEFT));
  WCHECK_EQ(page.messages.size(), (size_t)1);
  if (!page.messages.empty())
    WCHECK_STR(page.messages.back(), "Enter a whole number from 0 to 600.");
  WCHECK(GetFocus() == p.Item(IDC_SET_PIXELS_LEFT));
  WCHECK_EQ(b->nPixelsLeft, 5);

  const struct {
    int id;
    const char* typed;
    bool taken;
  } cases[] = {
      {IDC_SET_PIXELS_LEFT, "600", true},      {IDC_SET_PIXELS_LEFT, "0", true},
      {IDC_SET_PIXELS_LEFT, "601", false},     {IDC_SET_PIXELS_LEFT, "-1", false},
      {IDC_SET_PIXELS_LEFT, "abc", false},     {IDC_SET_PIXELS_LEFT, "", false},
      {IDC_SET_PIXELS_LEFT, " 12 ", true},     {IDC_SET_MAX_PIXELS_LEFT, "1000", true},
      {IDC_SET_MAX_PIXELS_LEFT, "1001", false}, {IDC_SET_MAX_PIXELS_LEFT, "3", true},
  };
  for (const auto& c : cases) {
    // This is a reference into the block, so the old value must be copied before Type can change
    // it.
    int32_t& field = c.id == IDC_SET_PIXELS_LEFT ? b->nPixelsLeft : b->nMaxPixelsLeft;
    int32_t before = field;
    size_t messages = page.messages.size();
    p.Type(c.id, c.typed);
    // atoi skips the leading blank and stops at the trailing one, so " 12 " expects 12. A refused
    // row expects the last value taken: "601" comes after "0" and leaves 0.
    WCHECK_EQ(field, c.taken ? std::atoi(c.typed) : before);
    WCHECK_EQ(page.messages.size(), messages + (c.taken ? 0 : 1));
  }

  // With the window hidden a refused value is dropped without a message.
  ShowWindow(p.host, SW_HIDE);
  size_t messages = page.messages.size();
  p.Type(IDC_SET_PIXELS_LEFT, "900");
  p.Type(IDC_SET_MAX_PIXELS_LEFT, "44");
  WCHECK_EQ(page.messages.size(), messages);
  // 12 comes from the " 12 " row, the last value taken for this field. The valid 44 is stored even
  // though the window is hidden.
  WCHECK_EQ(b->nPixelsLeft, 12);
  WCHECK_EQ(b->nMaxPixelsLeft, 44);
}
