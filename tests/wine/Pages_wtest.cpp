// The settings, options, hot-key and exceptions pages on their real
// templates, as children of a visible window, writing into the named shared
// block as the program has it. The control window behind them is a
// CTrevixDlg without a window: its hook toggle loads the real hook library.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "ExceptionsDlg.h"
#include "HotKeyRule.h"
#include "KeySetDlg.h"
#include "OptionsDlg.h"
#include "ScratchFolder.h"
#include "SettingsDlg.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"
#include "dialogs/ExceptionsDlg_ids.h"
#include "dialogs/KeySetDlg_ids.h"
#include "dialogs/OptionsDlg_ids.h"
#include "dialogs/SettingsDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using wtest::ItemText;
using wtest::ModalDriver;

// Holds returned strings for the check (WCHECK_STR keeps only the pointer).
#define WCHECK_STRING(a, b)                       \
  do {                                            \
    std::string held_a_ = (a), held_b_ = (b);     \
    WCHECK_STR(held_a_.c_str(), held_b_.c_str()); \
  } while (0)

namespace {

// Drives the pages through their real controls and compares the shared block with the expected
// result. A test calls FreshBlock, sets the values it needs, then declares owner, page and Shown
// in that order, so that the window is destroyed first and the owner last. Most edits reach the
// block at once, on a click or when a box loses the focus, while the hot keys wait for
// StoreOnDeactivation; RefreshFromBlock carries values the other way. The block and the hook state
// in TheApp() are shared by all tests, so a test that installs the hooks has to take them out
// again.
trv::SharedBlock* NamedBlock() {
  static trv::SharedBlock* block = nullptr;
  if (!block) {
    // The mapping handle and the view stay open until the process ends, so the block keeps its
    // name and address from test to test.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       trv::kBlockSize, trv::kMappingName);
    block = (trv::SharedBlock*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, trv::kBlockSize);
    trv::InitNewBlock(block);
  }
  return block;
}

// A fresh block for each test; the hooks as the last test left them.
trv::SharedBlock* FreshBlock() {
  static bool once = false;
  if (!once) {
    once = true;
    // The resource module must be set before the first page is created, because the templates and
    // message texts are loaded from it.
    framework::SetResourceModule(wtest::UseTrvRes());
  }
  // Installing the hooks can leave TheApp().block on another view, so the pointer is set again for
  // each test before the block is reset.
  TheApp().block = NamedBlock();
  trv::InitNewBlock(TheApp().block);
  return TheApp().block;
}

// A page of class Base whose validation messages are kept instead of shown.
template <class Base>
struct Quiet : Base {
  using Base::Base;
  std::vector<std::string> messages;
  // Keeping the text avoids a modal box that would halt the test, and the length of the list tells
  // how often the page refused a value.
  void ReportInvalid(const std::string& message) override { messages.push_back(message); }
};

// A visible top-level window with one page in it.
template <class Page>
struct Shown {
  HWND host = nullptr;
  Page& page;
  // Keeps a reference only, so the page must outlive this object. The block has to be filled
  // before this point, because Create makes the page show it. The host is visible since focus
  // moves and IsWindowVisible depend on the parent too.
  explicit Shown(Page& p) : page(p) {
    host = CreateWindowExA(0, "STATIC", "Pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 700,
                           480, nullptr, nullptr, nullptr, nullptr);
    WCHECK(page.Create(host));
    ShowWindow(page.hwnd(), SW_SHOW);
    SetForegroundWindow(host);
  }
  // The page goes first, while its window still exists; destroying the host would take the child
  // window with it.
  ~Shown() {
    page.Destroy();
    DestroyWindow(host);
  }
  HWND hwnd() const { return page.hwnd(); }
  HWND Item(int id) const { return GetDlgItem(page.hwnd(), id); }
  bool Checked(int id) const { return IsDlgButtonChecked(page.hwnd(), id) == BST_CHECKED; }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  // False also when the host is hidden, as IsWindowVisible looks at the parents as well.
  bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
  // The control clicked as the mouse would: check boxes and radio buttons change first.
  void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
  // Typed into a box that then loses the focus.
  void Type(int id, const char* text) {
    SetDlgItemTextA(page.hwnd(), id, text);
    // Setting the text moves no focus, so the notification is sent by hand. SendMessageA returns
    // after the page has handled it, and callers can check the block straight away.
    SendMessageA(page.hwnd(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)Item(id));
  }
  void ExpectTextsFit() {
    // The clipped texts are printed first, because the check below says only that there were some.
    for (const std::string& text : wtest::ClippedTexts(page.hwnd()))
      std::printf("  clipped: %s\n", text.c_str());
    WCHECK(wtest::ClippedTexts(page.hwnd()).empty());
  }
};

// Runs the steps in order through one message pump. A step returns whether it is done, so a step
// that looks for a dialog yields false until the dialog is there.
void RunSteps(const std::vector<ModalDriver::Step>& steps) {
  ModalDriver driver(steps);
  driver.Pump();
  WCHECK(driver.Finished());
}

// Counts unroll messages by window. The window procedure fills it and the roll-up test clears it
// before use.
std::map<HWND, int> g_unrollsSeen;

LRESULT CALLBACK RolledWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Both parameters must carry the magic value, so a plain WM_NULL is not counted. lParam is cut
  // to 32 bits first, since it is a signed type that may be wider than the constant.
  if (msg == WM_NULL && wParam == trv::UNROLL_MAGIC && (uint32_t)lParam == trv::UNROLL_MAGIC)
    ++g_unrollsSeen[hwnd];
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Makes a hidden window and enters it in the given slot as if it had been rolled up. A height of 0
// stands for a window that is not rolled; 24 and -1 both count as rolled.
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
  // The block stores window handles as 32-bit numbers, so the handle is narrowed here.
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
  CTrevixDlg owner;
  CSettingsDlg page(owner);
  Shown<CSettingsDlg> p(page);
  p.ExpectTextsFit();
  // As a child the page has no caption bar, but it keeps its window text, which is checked below.
  WCHECK(!(GetWindowLongA(p.hwnd(), GWL_STYLE) & WS_CAPTION));
  WCHECK_STRING(wtest::WindowClass(p.hwnd()), "#32770");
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
  // The list covers set and clear bits alike, so a box wired to the wrong bit shows up as a
  // mismatch.
  for (const auto& box : boxes) WCHECK_EQ(p.Checked(box.id), box.checked);
  WCHECK_STRING(ItemText(p.hwnd(), IDC_SET_PIXELS_LEFT), "7");
  WCHECK_STRING(ItemText(p.hwnd(), IDC_SET_MAX_PIXELS_LEFT), "250");
  // The tray-icon box follows the button bits in the block: enabled here with buttons set,
  // disabled further down once DisplayButtons is 0.
  WCHECK(p.Enabled(IDC_SET_TRAY_ICON));

  // The tray-icon box is the control window's to set; a load refreshes the rest.
  page.SetTrayIconChecked(false);
  WCHECK(!page.TrayIconChecked());
  b->DisplayButtons = 0;
  b->bNoXpStyle = 0;
  page.RefreshFromBlock();
  for (const auto& box : boxes) WCHECK(!p.Checked(box.id));
  WCHECK(!p.Enabled(IDC_SET_TRAY_ICON));
  // Still clear after the refresh, which may change whether this box is enabled but not its check
  // mark.
  WCHECK(!page.TrayIconChecked());
}

WTEST(SettingsPage, FirstButtonOnInstallsTheHooksAndLastOffRemovesThem) {
  trv::SharedBlock* b = FreshBlock();
  // The first click below can show an installation only if the hooks are out at the start.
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
  // The rows build on each other, starting from 0x02 left by the click above. Topmost adds 0x01
  // for 0x03, and the next boxes add 0x04, 0x08, 0x10, 0x20 and 0x8000 up to 0x803f. The second
  // round clears them one at a time, and the hooks stay in as long as one bit besides 0x8000 is
  // left.
  for (const auto& c : clicks) {
    p.Click(c.id);
    // The block is read through TheApp() each time, because the program's pointer can change along
    // with the hooks.
    WCHECK_EQ(TheApp().block->DisplayButtons, c.displayButtons);
    WCHECK_EQ(TheApp().hooks.installed(), c.installed);
    WCHECK_EQ(p.Enabled(IDC_SET_TRAY_ICON), c.installed);
  }

  // The classic look is a field of its own: it switches between 0 and 1 and must not bring the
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
  // Slot 128 and a height of -1 check that the search reaches far into the table and takes any
  // height other than 0 as rolled.
  HWND second = MakeRolledWindow(b, 128, -1);
  HWND notRolled = MakeRolledWindow(b, 40, 0);
  HWND gone = MakeRolledWindow(b, 7, 24);
  // The slot still names the destroyed window, so the page meets a stale handle during its walk.
  DestroyWindow(gone);
  trv::SlotAt(b, 9)->hwnd = 1;  // a slot being taken
  trv::SlotAt(b, 9)->nRolledHeight = 24;

  CTrevixDlg owner;
  CSettingsDlg page(owner);
  Shown<CSettingsDlg> p(page);
  WCHECK(p.Checked(IDC_SET_ROLLUP));
  // The test pumps no messages between this click and the checks, so an unroll message that was
  // merely posted to a window would not be counted.
  p.Click(IDC_SET_ROLLUP);
  WCHECK_EQ(b->DisplayButtons, 0u);
  WCHECK_EQ(g_unrollsSeen[first], 1);
  WCHECK_EQ(g_unrollsSeen[second], 1);
  // Looking up a missing window adds it with a count of 0. That entry is needed for the size check
  // below.
  WCHECK_EQ(g_unrollsSeen[notRolled], 0);
  // The three lookups above account for three entries. A fourth would mean that some other window
  // had received the message.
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
  SetDlgItemTextA(p.hwnd(), IDC_SET_PIXELS_LEFT, "700");
  // The edit box gets its EN_KILLFOCUS inside this call, so the refusal is complete when SetFocus
  // returns.
  SetFocus(p.Item(IDC_SET_MAX_PIXELS_LEFT));
  WCHECK_EQ(page.messages.size(), (size_t)1);
  if (!page.messages.empty())
    WCHECK_STRING(page.messages.back(), "Enter a whole number from 0 to 600.");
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
    // A reference, so that the same field can be read before and after the typing.
    int32_t& field = c.id == IDC_SET_PIXELS_LEFT ? b->nPixelsLeft : b->nMaxPixelsLeft;
    int32_t before = field;
    size_t messages = page.messages.size();
    p.Type(c.id, c.typed);
    // atoi skips the leading blank and stops at the trailing one, so " 12 " is expected as 12. A
    // refused text must leave the earlier value: "601" comes after "0" and the field stays 0.
    WCHECK_EQ(field, c.taken ? std::atoi(c.typed) : before);
    // A refusal gives exactly one message, an accepted value none. The last row takes 3 although
    // the other gap is 12 by then: the two limits are checked separately, not against each other.
    WCHECK_EQ(page.messages.size(), messages + (c.taken ? 0 : 1));
  }

  // With the window hidden a refused value is dropped without a message.
  ShowWindow(p.host, SW_HIDE);
  size_t messages = page.messages.size();
  // 900 is above 600 and is dropped, which leaves the 12 from the table. The 44 typed next is
  // valid and is stored even though the window is hidden.
  p.Type(IDC_SET_PIXELS_LEFT, "900");
  p.Type(IDC_SET_MAX_PIXELS_LEFT, "44");
  WCHECK_EQ(page.messages.size(), messages);
  WCHECK_EQ(b->nPixelsLeft, 12);
  WCHECK_EQ(b->nMaxPixelsLeft, 44);
}

WTEST(OptionsPage, ShowsTheBlockAndGreysTheSortControls) {
  trv::SharedBlock* b = FreshBlock();
  b->DetailesView = 0x51;  // details, sort by column 5: no button
  b->ResizeFlags = 1;
  b->ResizeWidth = 150;
  b->ResizeHeight = 80;
  b->nWantClickDir = 1;
  CTrevixDlg owner;
  COptionsDlg page(owner);
  Shown<COptionsDlg> p(page);
  p.ExpectTextsFit();
  WCHECK(p.Checked(IDC_OPT_DETAILS));
  WCHECK(!p.Checked(IDC_OPT_SIZE_COLUMNS));
  for (int id : {IDC_OPT_SORT_NONE, IDC_OPT_SORT_COLUMN1, IDC_OPT_SORT_COLUMN2, IDC_OPT_SORT_COLUMN3})
    WCHECK(!p.Checked(id));
  // Sorting once is the state with bit 0x04 clear, as it is in 0x51, so this button is set even
  // though no column button is.
  WCHECK(p.Checked(IDC_OPT_SORT_ONCE));
  WCHECK(p.Checked(IDC_OPT_CLICK_EXPLORER));
  WCHECK(p.Checked(IDC_OPT_RESIZE));
  WCHECK_STRING(ItemText(p.hwnd(), IDC_OPT_WIDTH), "150");
  WCHECK_STRING(ItemText(p.hwnd(), IDC_OPT_HEIGHT), "80");

  const int dependents[] = {IDC_OPT_SIZE_COLUMNS, IDC_OPT_SORT_NONE,  IDC_OPT_SORT_COLUMN1,
                            IDC_OPT_SORT_COLUMN2, IDC_OPT_SORT_COLUMN3, IDC_OPT_SORT_ONCE,
                            IDC_OPT_SORT_TWICE,   IDC_OPT_SORT_GROUP};
  for (int id : dependents) WCHECK(p.Enabled(id));
  // Clearing details takes away bit 0x01 alone, so the chosen sorting is still there when details
  // is turned on again.
  p.Click(IDC_OPT_DETAILS);
  WCHECK_EQ(b->DetailesView, 0x50u);  // the sort bits stay
  for (int id : dependents) WCHECK(!p.Enabled(id));
  WCHECK(p.Enabled(IDC_OPT_RESIZE));
  WCHECK(p.Enabled(IDC_OPT_CLICK_ANY));

  b->DetailesView = 0x27;
  b->nWantClickDir = 7;
  // The block was changed behind the page's back; until this call the controls still show the
  // earlier state.
  page.RefreshFromBlock();
  for (int id : dependents) WCHECK(p.Enabled(id));
  WCHECK(p.Checked(IDC_OPT_SIZE_COLUMNS));
  WCHECK(p.Checked(IDC_OPT_SORT_COLUMN2));
  WCHECK(p.Checked(IDC_OPT_SORT_TWICE));
  for (int id : {IDC_OPT_CLICK_OFF, IDC_OPT_CLICK_EXPLORER, IDC_OPT_CLICK_ANY}) WCHECK(!p.Checked(id));
}

WTEST(OptionsPage, ClicksWriteThrough) {
  trv::SharedBlock* b = FreshBlock();
  b->DetailesView = 0x01;
  CTrevixDlg owner;
  COptionsDlg page(owner);
  Shown<COptionsDlg> p(page);
  const struct {
    int id;
    uint32_t detailesView;
    int16_t resizeFlags;
    int32_t clickDir;
  } clicks[] = {
      {IDC_OPT_SIZE_COLUMNS, 0x03, 0, 0}, {IDC_OPT_SORT_COLUMN3, 0x33, 0, 0},
      {IDC_OPT_SORT_COLUMN1, 0x13, 0, 0}, {IDC_OPT_SORT_TWICE, 0x17, 0, 0},
      {IDC_OPT_SORT_NONE, 0x07, 0, 0},    {IDC_OPT_SORT_ONCE, 0x03, 0, 0},
      {IDC_OPT_SORT_COLUMN2, 0x23, 0, 0}, {IDC_OPT_SIZE_COLUMNS, 0x21, 0, 0},
      {IDC_OPT_RESIZE, 0x21, 1, 0},       {IDC_OPT_CLICK_EXPLORER, 0x21, 1, 1},
      {IDC_OPT_CLICK_ANY, 0x21, 1, 2},    {IDC_OPT_CLICK_OFF, 0x21, 1, 0},
      {IDC_OPT_RESIZE, 0x21, 0, 0},       {IDC_OPT_DETAILS, 0x20, 0, 0},
  };
  // The clicks run on from one row to the next. From 0x33, column 1 replaces only the upper digit
  // and gives 0x13, sorting twice adds 0x04 for 0x17, and no sorting clears the upper digit for
  // 0x07. The last row turns details off and leaves the column in 0x20.
  for (const auto& c : clicks) {
    p.Click(c.id);
    WCHECK_EQ(b->DetailesView, c.detailesView);
    WCHECK_EQ(b->ResizeFlags, c.resizeFlags);
    WCHECK_EQ(b->nWantClickDir, c.clickDir);
  }
}

WTEST(OptionsPage, PercentagesAreKeptWithinRange) {
  trv::SharedBlock* b = FreshBlock();
  b->ResizeWidth = 125;
  b->ResizeHeight = 125;
  CTrevixDlg owner;
  Quiet<COptionsDlg> page(owner);
  Shown<Quiet<COptionsDlg>> p(page);
  const struct {
    int id;
    const char* typed;
    int16_t stored;
    const char* shown;
    bool refused;
  } cases[] = {
      {IDC_OPT_WIDTH, "50", 75, "75", false},       {IDC_OPT_WIDTH, "1000", 300, "300", false},
      {IDC_OPT_WIDTH, "180", 180, "180", false},    {IDC_OPT_WIDTH, "abc", 180, "180", true},
      {IDC_OPT_HEIGHT, "-20", 75, "75", false},     {IDC_OPT_HEIGHT, "99999", 75, "75", true},
      {IDC_OPT_HEIGHT, "300", 300, "300", false},   {IDC_OPT_HEIGHT, "75", 75, "75", false},
  };
  // Order matters here: "abc" expects 180 because the row before stored it, and "99999" expects
  // the 75 that "-20" was raised to.
  for (const auto& c : cases) {
    size_t messages = page.messages.size();
    p.Type(c.id, c.typed);
    WCHECK_EQ(c.id == IDC_OPT_WIDTH ? b->ResizeWidth : b->ResizeHeight, c.stored);
    WCHECK_STRING(ItemText(p.hwnd(), c.id), c.shown);
    // A number pulled into range is corrected silently; only a refused text adds a message.
    WCHECK_EQ(page.messages.size(), messages + (c.refused ? 1 : 0));
  }
}

WTEST(KeySetPage, HotKeysAndNumberingAreStoredOnDeactivation) {
  trv::SharedBlock* b = FreshBlock();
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
  // The control answers with the key in the low byte and its HOTKEYF_ flags in the high byte,
  // while the block keeps key and trv::HK_ flags in separate fields.
  WCHECK_EQ(SendMessageA(p.Item(IDC_KEY_FAVORITES), HKM_GETHOTKEY, 0, 0), MAKEWORD(VK_F2, HOTKEYF_CONTROL));
  // Home is an extended key: the control gets the bit that names it right.
  WCHECK_EQ(SendMessageA(p.Item(IDC_KEY_RECENT), HKM_GETHOTKEY, 0, 0),
            MAKEWORD(VK_HOME, HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_EXT));
  WCHECK(p.Checked(IDC_KEY_RECENT_NUMBERS));
  WCHECK_STRING(ItemText(p.hwnd(), IDC_KEY_MAX_RECENT), "8");

  SendMessageA(p.Item(IDC_KEY_FAVORITES), HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_ALT | HOTKEYF_CONTROL), 0);
  // A hot key of 0 empties the control.
  SendMessageA(p.Item(IDC_KEY_RECENT), HKM_SETHOTKEY, 0, 0);
  p.Click(IDC_KEY_RECENT_NUMBERS);
  // Nothing reaches the block before the control window is left.
  WCHECK_EQ(b->wFavKey, VK_F2);
  WCHECK_EQ(b->bRecAddNum, 1);
  // Takes over both hot keys and the numbering box in one go, as the checks before and after this
  // call show.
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

// A key typed alone, with Shift or with Alt turns into Ctrl+Shift plus that key; Ctrl plus a key
// is kept as typed. So 'B' with Shift shows as Ctrl+Shift+B, and 'D' with Ctrl stays Ctrl+D.
WTEST(KeySetPage, TypedKeysFollowTheRule) {
  FreshBlock();
  CTrevixDlg owner;
  CKeySetDlg page(owner);
  Shown<CKeySetDlg> p(page);
  HWND control = p.Item(IDC_KEY_FAVORITES);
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
    // With Alt held, Windows reports keys through the WM_SYSKEY messages, so the key itself has to
    // use them too, not only Alt.
    UINT down = c.modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
    UINT up = c.modifier == VK_MENU ? WM_SYSKEYUP : WM_KEYUP;
    if (c.modifier) SendMessageA(control, down, c.modifier, 0);
    SendMessageA(control, down, c.key, 0);
    SendMessageA(control, up, c.key, 0);
    if (c.modifier) SendMessageA(control, up, c.modifier, 0);
    // Read after all keys are up: the combination must remain in the control once it has been
    // typed.
    WCHECK_EQ(SendMessageA(control, HKM_GETHOTKEY, 0, 0), c.shown);
  }
  page.StoreOnDeactivation();
  // Each row replaced the one before it, so the block receives the last one, F5.
  WCHECK_EQ(TheApp().block->wFavKey, VK_F5);
  WCHECK_EQ(TheApp().block->wFavMod, trv::HK_CONTROL | trv::HK_SHIFT);
}

WTEST(KeySetPage, RecentMenuBoxesAndLength) {
  trv::SharedBlock* b = FreshBlock();
  b->nMaxRecent = 8;
  b->nRecent = 8;
  b->RecentSort = 1;
  CTrevixDlg owner;
  Quiet<CKeySetDlg> page(owner);
  Shown<Quiet<CKeySetDlg>> p(page);

  const struct {
    int id;
    // A pointer to member lets one loop check five different byte fields of the block.
    uint8_t trv::SharedBlock::*field;
  } boxes[] = {{IDC_KEY_RECENT_PATH, &trv::SharedBlock::RecentPath},
               {IDC_KEY_RECENT_SORT, &trv::SharedBlock::RecentSort},
               {IDC_KEY_RECENT_FROM_WIN, &trv::SharedBlock::RecentFromWin},
               {IDC_KEY_SYS_TOPMOST, &trv::SharedBlock::SysTopmost},
               {IDC_KEY_SYS_ROLLUP, &trv::SharedBlock::SysRollup}};
  for (const auto& box : boxes) {
    uint8_t before = b->*box.field;
    p.Click(box.id);
    // RecentSort starts at 1 and must go to 0, while the others go from 0 to 1, so both directions
    // are covered.
    WCHECK_EQ(b->*box.field, before ? 0 : 1);
  }
  trv::PageChecks checks;
  // Reads the boxes from the page itself, which has to agree with the fields just checked in the
  // block.
  page.ReadChecks(&checks);
  WCHECK(checks.recentPath && !checks.recentSort && checks.recentFromWin && checks.sysTopmost &&
         checks.sysRollup);

  p.Type(IDC_KEY_MAX_RECENT, "3");
  // Lowering the limit also shortens the list in use, so that nRecent never exceeds nMaxRecent
  // here.
  WCHECK_EQ(b->nMaxRecent, 3);
  WCHECK_EQ(b->nRecent, 3);  // the five oldest are dropped
  p.Type(IDC_KEY_MAX_RECENT, "40");
  WCHECK_EQ(page.messages.size(), (size_t)1);
  if (!page.messages.empty()) WCHECK_STRING(page.messages[0], "Enter a whole number from 0 to 32.");
  WCHECK_EQ(b->nMaxRecent, 3);
  p.Type(IDC_KEY_MAX_RECENT, "32");
  WCHECK_EQ(b->nMaxRecent, 32);
  // A higher limit does not bring back dropped entries: the count stays 3.
  WCHECK_EQ(b->nRecent, 3);
  p.Type(IDC_KEY_MAX_RECENT, "0");
  // 0 is a valid length and empties the list.
  WCHECK_EQ(b->nRecent, 0);
}

WTEST(ExceptionsPage, ListFollowsTheBlockAndIsRewrittenInLowerCase) {
  trv::SharedBlock* b = FreshBlock();
  // An entry is two hex digits of flags, a space and the program's name or path. Mixed case is
  // used here to show the rewriting.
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
  // 0x0c is 0x04 for the height box plus 0x08 for the width box.
  WCHECK(p.Checked(IDC_EXC_RESIZE_HEIGHT) && p.Checked(IDC_EXC_RESIZE_WIDTH));
  WCHECK(!p.Checked(IDC_EXC_IGNORE) && !p.Checked(IDC_EXC_NO_FAVREC));
  WCHECK(p.Enabled(IDC_EXC_REMOVE));
  // Showing the first entry stored the table: all of it in lower case now.
  WCHECK_STR(b->exceptions[0], "0c c:\\tools\\edit.exe");
  WCHECK_STR(b->exceptions[1], "3d winword");

  SendMessageA(list, LB_SETCURSEL, 1, 0);
  // LB_SETCURSEL sends no notification, so the page is told of the new selection by hand.
  SendMessageA(p.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_EXC_LIST, LBN_SELCHANGE), (LPARAM)list);
  // 0x3d includes 0x01, the ignore flag. The other boxes are then hidden, although their bits in
  // the entry are still set.
  WCHECK(p.Checked(IDC_EXC_IGNORE));
  for (int id : {IDC_EXC_NO_TOPMOST, IDC_EXC_RESIZE_HEIGHT, IDC_EXC_RESIZE_WIDTH,
                 IDC_EXC_NO_FAVREC, IDC_EXC_NO_ROLLUP})
    WCHECK(!p.Visible(id));

  // A settings load replaces the table: the page follows, never writing the old one back.
  std::strcpy(b->exceptions[0], "01 setup.exe");
  b->nExceptions = 1;
  page.RefreshFromBlock();
  WCHECK_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  WCHECK_STRING(ItemText(p.hwnd(), IDC_EXC_LIST), "");
  char text[64] = "";
  SendMessageA(list, LB_GETTEXT, 0, (LPARAM)text);
  // The list shows the name alone, without the flag digits.
  WCHECK_STR(text, "setup.exe");
  WCHECK_EQ(b->nExceptions, 1);
}

WTEST(ExceptionsPage, FlagBoxesWriteThroughAndRemovalDisablesThem) {
  trv::SharedBlock* b = FreshBlock();
  std::strcpy(b->exceptions[0], "0c notepad");
  std::strcpy(b->exceptions[1], "00 calc");
  b->nExceptions = 2;
  CTrevixDlg owner;
  CExceptionsDlg page(owner);
  Shown<CExceptionsDlg> p(page);
  const struct {
    int id;
    const char* entry;
  } clicks[] = {
      {IDC_EXC_IGNORE, "0d notepad"},        {IDC_EXC_IGNORE, "0c notepad"},
      {IDC_EXC_NO_TOPMOST, "0e notepad"},    {IDC_EXC_NO_FAVREC, "1e notepad"},
      {IDC_EXC_NO_ROLLUP, "3e notepad"},     {IDC_EXC_RESIZE_HEIGHT, "3a notepad"},
      {IDC_EXC_RESIZE_WIDTH, "32 notepad"},  {IDC_EXC_NO_TOPMOST, "30 notepad"},
  };
  // Each click flips one bit of the selected first entry, counting on from the row before: 0x0c
  // with ignore is 0x0d, and 0x0e with 0x10 added is 0x1e. The second entry must not change.
  for (const auto& c : clicks) {
    p.Click(c.id);
    WCHECK_STR(b->exceptions[0], c.entry);
    WCHECK_STR(b->exceptions[1], "00 calc");
    // Only the 0x0d row has the ignore bit set, so the second digit is enough to tell when the
    // other boxes are hidden.
    bool hidden = c.entry[1] == 'd';
    WCHECK_EQ(p.Visible(IDC_EXC_NO_ROLLUP), !hidden);
    WCHECK_EQ(p.Visible(IDC_EXC_RESIZE_LABEL), !hidden);
  }

  p.Click(IDC_EXC_REMOVE);
  WCHECK_EQ(b->nExceptions, 1);
  // The entry behind the removed one moves up, so the table has no gap.
  WCHECK_STR(b->exceptions[0], "00 calc");
  // One entry is left but none is selected, and removal needs a selection.
  WCHECK(!p.Enabled(IDC_EXC_REMOVE));
  // Without a selection the boxes keep their look and change no entry.
  WCHECK(p.Checked(IDC_EXC_NO_FAVREC));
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

  // Shared by the steps: the waiting step stores the dialog here and the later ones use it.
  HWND chooser = nullptr;
  char filter[128] = "";
  std::vector<ModalDriver::Step> steps = {
      [&] { wtest::Click(p.hwnd(), IDC_EXC_ADD); return true; },
      [&] { return (chooser = wtest::OwnedDialog(p.host)) != nullptr; },
      [&] {
        // The file-type box shows the first description of the filter.
        GetDlgItemTextA(chooser, 1136, filter, sizeof filter);
        // The full path is put straight into the dialog, so the test does not depend on the folder
        // it opens in.
        SendMessageA(chooser, CDM_SETCONTROLTEXT, 1148, (LPARAM)file.c_str());
        wtest::Click(chooser, IDOK);
        return true;
      },
      [&] { return !IsWindow(chooser); },
  };
  RunSteps(steps);
  // Read while the dialog was still open, since its controls are gone by now.
  WCHECK_STRING(filter, framework::LoadResString(IDS_FILTER_PROGRAMS) + " (*.exe)");
  WCHECK_EQ(b->nExceptions, 2);
  // A new entry starts with flags 0c, which is why both resize boxes are checked below, and the
  // whole path is stored in lower case.
  WCHECK_STRING(b->exceptions[1], "0c " + trv::LowerAscii(file));
  // The new entry becomes the selected one, so the boxes show its flags at once.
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

WTEST(ExceptionsPage, ASixtyFifthProgramIsRefused) {
  trv::SharedBlock* b = FreshBlock();
  // Fills the whole table, from "0c prog0" to "0c prog63", so that one more program would have no
  // room.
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
        // The text has to be read before OK closes the box.
        said = ItemText(box, 0xFFFF);
        wtest::Click(box, IDOK);
        return true;
      },
      [&] { return !IsWindow(box); },
  };
  RunSteps(steps);
  // Looks for the limit and one key word only, so the rest of the message can be reworded.
  WCHECK(said.find("64") != std::string::npos);
  WCHECK(said.find("full") != std::string::npos);
  WCHECK(wtest::ThreadDialogs().empty());  // no Open dialog followed
  WCHECK_EQ(b->nExceptions, trv::kMaxExceptions);
  // The last entry is still whole: the refused addition has not overwritten it.
  WCHECK_STR(b->exceptions[63], "0c prog63");
}
