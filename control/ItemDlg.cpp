/*
 * Edits one item's name and target, either typed or taken from the folder and file choosers. The
 * members name, target and kindText mirror the controls through UpdateData: typing reads them in,
 * a chooser sets them and writes them out with ShowMembers. After each such change UpdateOkButton
 * decides whether the dialog may be accepted. The kind line is worked out when the dialog opens
 * and after a choice.
 */
#include "ItemDlg.h"

#include <commdlg.h>
#include <shlobj.h>

#include "HtmlHelp.h"
#include "ShellUtil.h"
#include "VelmarApp.h"
#include "dialogs/ItemDlg_ids.h"
#include "resource_ids.h"

namespace {

// Paths and targets are stored in 260-byte buffers; a longer text would be cut later.
const int kMaxText = MAX_PATH - 1;

const char kHelpTopic[] = "::/html/item_props.html>popup";

// Starts the chooser in the current directory and shows the selected path as its status.
int CALLBACK BrowseCallback(HWND chooser, UINT msg, LPARAM lParam, LPARAM) {
  if (msg == BFFM_INITIALIZED) {
    char current[MAX_PATH] = "";
    // TRUE in wParam tells the chooser that lParam is a path string, not an item ID list.
    if (GetCurrentDirectoryA(MAX_PATH, current))
      SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, (LPARAM)current);
  } else if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = "";
    // Selections without a file-system path, such as virtual folders, give an empty status.
    if (!SHGetPathFromIDListA((LPCITEMIDLIST)lParam, path)) path[0] = '\0';
    SendMessageA(chooser, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
  }
  return 0;
}

}  // namespace

// The folder test comes first because GetFileAttributesA succeeds for folders too. A target with
// '*' or '?' fails both tests and counts as missing.
std::string KindTextFor(const std::string& target) {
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

void CItemDlg::UpdateOkButton() {
  EnableWindow(Item(IDOK), !name.empty() && !target.empty());
}

INT_PTR CItemDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HELP) {
    ShowHelp();
    return TRUE;
  }
  return Dialog::OnMessage(msg, wParam, lParam);
}

bool CItemDlg::OnCommand(int code, int id, HWND control) {
  if (code == EN_CHANGE && (id == IDC_ITEM_NAME || id == IDC_ITEM_TARGET)) {
    if (showingMembers_) return true;
    // The kind line waits for a chooser: it is not checked while typing.
    UpdateData(true);
    UpdateOkButton();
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

// BrowseCallback opens at the process's current directory, so the last used folder is made current
// for the chooser and the previous one put back at the end. A cancel or a choice without a path
// leaves the members alone.
void CItemDlg::ChooseFolder() {
  CVelmarApp& app = TheApp();
  std::string title = framework::LoadResString(IDS_BROWSE_TARGET);
  char previous[MAX_PATH] = "";
  DWORD previousLength = GetCurrentDirectoryA(MAX_PATH, previous);
  if (!app.currentDir.empty()) SetCurrentDirectoryA(app.currentDir.c_str());

  char displayName[MAX_PATH] = "";
  BROWSEINFOA info = {};
  info.hwndOwner = hwnd();
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (chosen) {
    char path[MAX_PATH] = "";
    if (SHGetPathFromIDListA(chosen, path) && path[0]) {
      name = displayName;
      target = path;
      kindText = framework::LoadResString(IDS_KIND_FOLDER);
      ShowMembers();
      UpdateOkButton();
      app.currentDir = path;
    }
    // The shell allocated the ID list, so it is freed with the shell's allocator, whether or not
    // it gave a path.
    IMalloc* shellAllocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shellAllocator))) {
      shellAllocator->Free(chosen);
      shellAllocator->Release();
    }
  }

  // GetCurrentDirectoryA gives 0 on failure and the needed size when the buffer is too small; in
  // both cases previous holds no path to go back to.
  if (previousLength > 0 && previousLength < MAX_PATH) SetCurrentDirectoryA(previous);
}

void CItemDlg::ChooseFile() {
  char file[MAX_PATH] = "";
  char title[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  static_assert(sizeof ofn == (sizeof(void*) == 8 ? 152 : 88), "the Open dialog of Windows 2000 and later");
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd();
  // One pair of label and pattern; the literal's own terminator supplies the second zero that ends
  // the list.
  ofn.lpstrFilter = "*.*\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = MAX_PATH;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
  if (!trv::ChooseFileToOpen(&ofn)) return;

  target = file;
  name = title;
  // The flags do not demand an existing file, so a typed name may come out as missing here.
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
