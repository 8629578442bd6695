#include "UpdateLinksDlg.h"

#include "HtmlHelp.h"
#include "VelmarApp.h"
#include "dialogs/UpdateLinksDlg_ids.h"
#include "resource_ids.h"

namespace {

// The help file carries no context map (chmcmd cannot write a portable one),
// so the dialog opens its topic by name.
const char kHelpTopic[] = "::/html/update_links.html";

}  // namespace

CUpdateLinksDlg::CUpdateLinksDlg() : Dialog(IDD_UPDATE_LINKS) {}

void CUpdateLinksDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Radio(IDC_LINKS_UPDATE_ONLY, IDC_LINKS_DELETE, choice);
}

bool CUpdateLinksDlg::OnInit() {
  choice = 0;
  return Dialog::OnInit();
}

bool CUpdateLinksDlg::OnHelp(const HELPINFO*) {
  ShowHelp();
  return true;
}

bool CUpdateLinksDlg::OnCommand(int code, int id, HWND control) {
  if (id == IDC_LINKS_HELP && code == BN_CLICKED) {
    ShowHelp();
    return true;
  }
  return Dialog::OnCommand(code, id, control);
}

void CUpdateLinksDlg::ShowHelp() {
  trv::ShowHelpTopic(hwnd(), TheApp().helpFilePath, kHelpTopic);
}
