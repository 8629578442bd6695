// The link update dialog on its real template: the first choice is preset,
// the chosen radio button comes back as link mode 1 to 3, cancelling and
// help without a help file change nothing, and its texts fit their controls.
#include <windows.h>

#include <string>

#include "DialogDriver.h"
#include "UpdateLinksDlg.h"
#include "VelmarApp.h"
#include "dialogs/UpdateLinksDlg_ids.h"
#include "wtest.h"

using wtest::Click;
using wtest::ModalDriver;

namespace {

const int kRadios[] = {IDC_LINKS_UPDATE_ONLY, IDC_LINKS_MAKE_TEXT, IDC_LINKS_DELETE};

void Setup() { framework::SetResourceModule(wtest::UseTrvRes()); }

// Runs the dialog modally; `act` is done on the shown dialog, then `end` is clicked.
INT_PTR RunModal(CUpdateLinksDlg& dlg, std::function<void(HWND)> act, int end,
                 bool* finished) {
  HWND shown = nullptr;
  ModalDriver driver({
      [&] {
        shown = dlg.hwnd();
        return shown && IsWindowVisible(shown);
      },
      [&] {
        act(shown);
        Click(shown, end);
        return true;
      },
  });
  INT_PTR result = dlg.DoModal(nullptr);
  *finished = driver.Finished();
  return result;
}

}  // namespace

WTEST(UpdateLinksDlg, FirstChoiceIsPreset) {
  Setup();
  CUpdateLinksDlg dlg;
  WCHECK_EQ(dlg.choice, -1);
  WCHECK(dlg.Create(nullptr));
  WCHECK_EQ(dlg.choice, 0);
  WCHECK_EQ(IsDlgButtonChecked(dlg.hwnd(), IDC_LINKS_UPDATE_ONLY), (UINT)BST_CHECKED);
  WCHECK_EQ(IsDlgButtonChecked(dlg.hwnd(), IDC_LINKS_MAKE_TEXT), (UINT)BST_UNCHECKED);
  WCHECK_EQ(IsDlgButtonChecked(dlg.hwnd(), IDC_LINKS_DELETE), (UINT)BST_UNCHECKED);
  // One group: its buttons follow each other and the next control starts a new group.
  HWND first = dlg.Item(IDC_LINKS_UPDATE_ONLY);
  WCHECK(GetNextDlgGroupItem(dlg.hwnd(), dlg.Item(IDC_LINKS_DELETE), FALSE) == first);
  WCHECK(GetWindow(first, GW_HWNDNEXT) == dlg.Item(IDC_LINKS_MAKE_TEXT));
  WCHECK(GetWindow(dlg.Item(IDC_LINKS_MAKE_TEXT), GW_HWNDNEXT) == dlg.Item(IDC_LINKS_DELETE));
  dlg.Destroy();
}

WTEST(UpdateLinksDlg, OkReturnsTheChosenLinkMode) {
  Setup();
  struct Case {
    int radio;  // index into kRadios to click, -1: none
    int mode;
  };
  const Case cases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}};
  for (const Case& c : cases) {
    CUpdateLinksDlg dlg;
    bool finished = false;
    INT_PTR result = RunModal(
        dlg,
        [&](HWND shown) {
          if (c.radio >= 0) SendDlgItemMessageA(shown, kRadios[c.radio], BM_CLICK, 0, 0);
        },
        IDOK, &finished);
    WCHECK(finished);
    WCHECK_EQ(result, (INT_PTR)IDOK);
    WCHECK_EQ(dlg.LinkMode(), c.mode);
    WCHECK_EQ(dlg.choice, c.mode - 1);
  }
}

WTEST(UpdateLinksDlg, CancelAndHelpWithoutHelpFile) {
  Setup();
  TheApp().helpFilePath = "C:\\Trevalis\\missing-help.chm";
  CUpdateLinksDlg dlg;
  bool finished = false;
  size_t dialogs = 0;
  INT_PTR result = RunModal(
      dlg,
      [&](HWND shown) {
        SendDlgItemMessageA(shown, IDC_LINKS_DELETE, BM_CLICK, 0, 0);
        dialogs = wtest::ThreadDialogs().size();
        SendMessageA(shown, WM_COMMAND, MAKEWPARAM(IDC_LINKS_HELP, BN_CLICKED), 0);
        WCHECK_EQ(wtest::ThreadDialogs().size(), dialogs);
      },
      IDCANCEL, &finished);
  WCHECK(finished);
  WCHECK_EQ(result, (INT_PTR)IDCANCEL);
}

WTEST(UpdateLinksDlg, EveryTextFitsItsControl) {
  Setup();
  CUpdateLinksDlg dlg;
  WCHECK(dlg.Create(nullptr));
  std::vector<std::string> clipped = wtest::ClippedTexts(dlg.hwnd());
  for (const std::string& text : clipped) std::printf("  clipped: %s\n", text.c_str());
  WCHECK(clipped.empty());
  dlg.Destroy();
}
