// The file-box options page: what it shows of the block, clicks that write
// through, and percentages kept within range.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OptionsDlg.h"
#include "PageFixture.h"
#include "TrevixDlg.h"
#include "dialogs/OptionsDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using namespace pages;
using wtest::ItemText;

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
  for (int id : {IDC_OPT_SORT_NAME, IDC_OPT_SORT_SIZE, IDC_OPT_SORT_TYPE, IDC_OPT_SORT_DATE})
    WCHECK(!p.Checked(id));
  WCHECK(p.Checked(IDC_OPT_SORT_ASCENDING));
  WCHECK(p.Checked(IDC_OPT_CLICK_EXPLORER));
  WCHECK(p.Checked(IDC_OPT_RESIZE));
  WCHECK_STR(ItemText(p.hwnd(), IDC_OPT_WIDTH), "150");
  WCHECK_STR(ItemText(p.hwnd(), IDC_OPT_HEIGHT), "80");

  const int dependents[] = {IDC_OPT_SIZE_COLUMNS, IDC_OPT_SORT_NAME,  IDC_OPT_SORT_SIZE,
                            IDC_OPT_SORT_TYPE, IDC_OPT_SORT_DATE, IDC_OPT_SORT_ASCENDING,
                            IDC_OPT_SORT_DESCENDING,   IDC_OPT_SORT_GROUP};
  for (int id : dependents) WCHECK(p.Enabled(id));
  p.Click(IDC_OPT_DETAILS);
  WCHECK_EQ(b->DetailesView, 0x50u);  // the sort bits stay
  for (int id : dependents) WCHECK(!p.Enabled(id));
  WCHECK(p.Enabled(IDC_OPT_RESIZE));
  WCHECK(p.Enabled(IDC_OPT_CLICK_ANY));

  b->DetailesView = 0x27;
  b->nWantClickDir = 7;
  page.RefreshFromBlock();
  for (int id : dependents) WCHECK(p.Enabled(id));
  WCHECK(p.Checked(IDC_OPT_SIZE_COLUMNS));
  WCHECK(p.Checked(IDC_OPT_SORT_TYPE));
  WCHECK(p.Checked(IDC_OPT_SORT_DESCENDING));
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
      {IDC_OPT_SIZE_COLUMNS, 0x03, 0, 0}, {IDC_OPT_SORT_DATE, 0x33, 0, 0},
      {IDC_OPT_SORT_SIZE, 0x13, 0, 0}, {IDC_OPT_SORT_DESCENDING, 0x17, 0, 0},
      {IDC_OPT_SORT_NAME, 0x07, 0, 0},    {IDC_OPT_SORT_ASCENDING, 0x03, 0, 0},
      {IDC_OPT_SORT_TYPE, 0x23, 0, 0}, {IDC_OPT_SIZE_COLUMNS, 0x21, 0, 0},
      {IDC_OPT_RESIZE, 0x21, 1, 0},       {IDC_OPT_CLICK_EXPLORER, 0x21, 1, 1},
      {IDC_OPT_CLICK_ANY, 0x21, 1, 2},    {IDC_OPT_CLICK_OFF, 0x21, 1, 0},
      {IDC_OPT_RESIZE, 0x21, 0, 0},       {IDC_OPT_DETAILS, 0x20, 0, 0},
  };
  for (const auto& c : clicks) {
    p.Click(c.id);
    WCHECK_EQ(b->DetailesView, c.detailesView);
    WCHECK_EQ(b->ResizeFlags, c.resizeFlags);
    WCHECK_EQ(b->nWantClickDir, c.clickDir);
  }
}

// Each sort choice names the column of the details view the hook clicks for
// the value it stores (0 Name, 1 Size, 2 Type, 3 Date; 0x04 clicks it twice,
// which reverses the order), so that settings files keep their meaning.
WTEST(OptionsPage, SortChoicesNameTheColumnAndTheOrder) {
  trv::SharedBlock* b = FreshBlock();
  b->DetailesView = 0x01;
  CTrevixDlg owner;
  COptionsDlg page(owner);
  Shown<COptionsDlg> p(page);
  const struct {
    int id;
    const char* label;
    uint32_t detailesView;
  } choices[] = {
      {IDC_OPT_SORT_SIZE, "Size", 0x11},        {IDC_OPT_SORT_TYPE, "Type", 0x21},
      {IDC_OPT_SORT_DATE, "Date", 0x31},        {IDC_OPT_SORT_NAME, "Name", 0x01},
      {IDC_OPT_SORT_DESCENDING, "Descending", 0x05}, {IDC_OPT_SORT_ASCENDING, "Ascending", 0x01},
  };
  for (const auto& c : choices) {
    std::string label = ItemText(p.hwnd(), c.id);
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    WCHECK_STR(label, c.label);
    p.Click(c.id);
    WCHECK_EQ(b->DetailesView, c.detailesView);
  }
  p.ExpectTextsFit();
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
  // Numbers outside 75 to 300 are pulled to the nearer end, as with 50 to 75 and 1000 to 300. Text
  // such as "abc", and "99999", are refused instead, and the box goes back to the value stored by
  // the row before.
  for (const auto& c : cases) {
    size_t messages = page.messages.size();
    p.Type(c.id, c.typed);
    WCHECK_EQ(c.id == IDC_OPT_WIDTH ? b->ResizeWidth : b->ResizeHeight, c.stored);
    WCHECK_STR(ItemText(p.hwnd(), c.id), c.shown);
    WCHECK_EQ(page.messages.size(), messages + (c.refused ? 1 : 0));
  }
}
