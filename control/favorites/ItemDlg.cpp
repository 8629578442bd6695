#include "ItemDlg.h"

#include "ChosenFolderName.h"
#include "Choosers.h"
#include "HtmlHelp.h"
#include "ShellUtil.h"
#include "VelmarApp.h"
#include "dialogs/ItemDlg_ids.h"
#include "resource_ids.h"

namespace {

// Paths and targets are stored in 260-byte buffers; a longer text would be cut later.
const int kMaxText = MAX_PATH - 1;

const char kHelpTopic[] = "::/html/item_props.html>popup";

}  // namespace

std::string KindTextFor(const std::string& target) {
  if (target.empty()) return "";  // nothing typed, nothing to say
  UINT id = IDS_KIND_MISSING;
  if (trv::IsFolder(target.c_str()))
    id = IDS_KIND_FOLDER;
  else if (!target.empty() && GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES)
    id = IDS_KIND_FILE;
  return framework::LoadResString(id);
}

CItemDlg::CItemDlg() : Dialog(IDD_ITEM) {}

void CItemDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Text(IDC_ITEM_NAME, name);
  dx.Text(IDC_ITEM_TARGET, target);
  dx.Text(IDC_ITEM_KIND, kindText);
}

bool CItemDlg::OnInit() {
  helpWindow = nullptr;
  SendMessageA(Item(IDC_ITEM_NAME), EM_LIMITTEXT, kMaxText, 0);
  SendMessageA(Item(IDC_ITEM_TARGET), EM_LIMITTEXT, kMaxText, 0);
  kindText = KindTextFor(target);
  ShowMembers();
  UpdateOkButton();
  return true;
}

void CItemDlg::ShowMembers() {
  // Setting an edit's text sends EN_CHANGE, which would read the other,
  // not yet filled edit back into its member.
  showingMembers_ = true;
  UpdateData(false);
  showingMembers_ = false;
}

void CItemDlg::ShowKind(const std::string& text) {
  kindText = text;
  SetDlgItemTextA(hwnd(), IDC_ITEM_KIND, kindText.c_str());
}

void CItemDlg::UpdateOkButton() {
  EnableWindow(Item(IDOK), !name.empty() && !target.empty());
}

bool CItemDlg::OnHelp(const HELPINFO*) {
  ShowHelp();
  return true;
}

bool CItemDlg::OnCommand(int code, int id, HWND control) {
  if (code == EN_CHANGE && (id == IDC_ITEM_NAME || id == IDC_ITEM_TARGET)) {
    if (showingMembers_) return true;
    UpdateData(true);
    // The line speaks of a target once it is checked: not of one half typed.
    if (id == IDC_ITEM_TARGET) ShowKind(std::string());
    UpdateOkButton();
    return true;
  }
  // Leaving the box ends the typing: now the target is looked for.
  if (code == EN_KILLFOCUS && id == IDC_ITEM_TARGET) {
    ShowKind(KindTextFor(target));
    return true;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_ITEM_CHOOSE_FOLDER:
        ChooseFolder();
        return true;
      case IDC_ITEM_CHOOSE_FILE:
        ChooseFile();
        return true;
      case IDC_ITEM_HELP:
        ShowHelp();
        return true;
      case IDOK:
        // Enter may send IDOK while the button is disabled.
        if (!IsWindowEnabled(Item(IDOK))) return true;
        break;
    }
  }
  return Dialog::OnCommand(code, id, control);
}

// The chooser starts on the folder chosen last (CurrentDir), which is the
// current directory while it is open.
void CItemDlg::ChooseFolder() {
  CVelmarApp& app = TheApp();
  char previous[MAX_PATH] = "";
  DWORD previousLength = GetCurrentDirectoryA(MAX_PATH, previous);
  if (!app.currentDir.empty()) SetCurrentDirectoryA(app.currentDir.c_str());

  std::string path, displayName;
  if (framework::ChooseFolder(hwnd(), framework::LoadResString(IDS_BROWSE_TARGET), std::string(),
                              &path, &displayName)) {
    // Wine's chooser gives the whole path where Windows gives the name.
    name = trv::ChosenFolderName(path, displayName);
    target = path;
    kindText = framework::LoadResString(IDS_KIND_FOLDER);
    ShowMembers();
    UpdateOkButton();
    app.currentDir = path;
  }

  if (previousLength > 0 && previousLength < MAX_PATH) SetCurrentDirectoryA(previous);
}

void CItemDlg::ChooseFile() {
  std::string path, fileName;
  if (!framework::ChooseFileToOpen(hwnd(), "*.*\0*.*\0", &path, &fileName)) return;

  target = path;
  name = fileName;
  kindText = KindTextFor(target);
  ShowMembers();
  UpdateOkButton();
}

void CItemDlg::ShowHelp() {
  HWND shown = trv::ShowHelpTopic(hwnd(), TheApp().helpFilePath, kHelpTopic);
  if (shown) helpWindow = shown;
}

void CItemDlg::OnDestroy() {
  if (helpWindow && IsWindow(helpWindow)) SendMessageA(helpWindow, WM_CLOSE, 0, 0);
  helpWindow = nullptr;
}
