/*
 * Lets the user pick one of a group of radio buttons, handed back in choice, and opens the
 * dialog's help topic from its Help button or on WM_HELP.
 */
#include "UpdateLinksDlg.h"

#include "HtmlHelp.h"
#include "VelmarApp.h"
#include "dialogs/UpdateLinksDlg_ids.h"
#include "resource_ids.h"

namespace {

// The help context of a dialog is its template number above 0x20000.
const DWORD kHelpContext = 0x20000 + IDD_UPDATE_LINKS;

}  // namespace

CUpdateLinksDlg::CUpdateLinksDlg() : Dialog(IDD_UPDATE_LINKS) {}

void CUpdateLinksDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Radio(IDC_LINKS_UPDATE_ONLY, IDC_LINKS_DELETE, choice);
}

bool CUpdateLinksDlg::OnInit() {
  // Set before the base initialisation, so that a choice left from an earlier showing is gone by
  // the time that runs.
  choice = 0;
  return Dialog::OnInit();
}

INT_PTR CUpdateLinksDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HELP) {
    ShowHelp();
    return TRUE;
  }
  return Dialog::OnMessage(msg, wParam, lParam);
}

bool CUpdateLinksDlg::OnCommand(int code, int id, HWND control) {
  if (id == IDC_LINKS_HELP && code == BN_CLICKED) {
    ShowHelp();
    return true;
  }
  return Dialog::OnCommand(code, id, control);
}

void CUpdateLinksDlg::ShowHelp() {
  trv::ShowHelpContext(hwnd(), TheApp().helpFilePath, kHelpContext);
}
