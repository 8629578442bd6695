#include "FavoritesDlg.h"

#include <cstring>
#include <vector>

#include "FavNames.h"
#include "FavTree.h"
#include "FavoritesCompile.h"
#include "HtmlHelp.h"
#include "ItemDlg.h"
#include "RootSwitch.h"
#include "LateBound.h"
#include "SettingsFile.h"
#include "ShellUtil.h"
#include "ShellOpen.h"
#include "Shortcuts.h"
#include "TrayMenuCore.h"
#include "UpdateLinksDlg.h"
#include "dialogs/FavoritesDlg_ids.h"
#include "resource_ids.h"

using framework::ChildRect;

namespace {

constexpr int kEdgeGap = 4;  // between the stretched controls and the page's edges
constexpr int kImageSize = 12;
constexpr int kFirstMenuTarget = 10;  // ids below are the menu's fixed commands

using ModalFlow = CDragTreeCtrl::ModalFlow;

// Tree images in the order of the favourite kinds.
constexpr int kKindIcons[] = {IDI_TREE_FOLDER, IDI_TREE_FILE, IDI_TREE_SUBMENU, IDI_TREE_TEXT,
                              IDI_TREE_SEPARATOR};

int NotBelowZero(int value) { return value < 0 ? 0 : value; }


// The first line of a text favourite, at most `max` characters; empty when unreadable.
std::string ReadTextFavorite(const std::string& path, size_t max) {
  char bytes[512];
  DWORD got = 0;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  BOOL read = ReadFile(h, bytes, sizeof bytes, &got, nullptr);
  CloseHandle(h);
  if (!read) return std::string();
  std::string line = trv::TextFavoriteTarget(bytes, got);
  if (line.size() > max) line.resize(max);
  return line;
}

// Why the store refused, in the user's words; 0 when there is nothing to add.
UINT ReasonText(trv::StoreError error) {
  switch (error) {
    case trv::StoreError::kFileOperation:
      return IDS_STORE_FILE_REFUSED;
    case trv::StoreError::kNoFreeName:
      return IDS_STORE_NO_FREE_NAME;
    case trv::StoreError::kLevelFull:
      return IDS_STORE_LEVEL_FULL;
    case trv::StoreError::kPathTooLong:
      return IDS_STORE_PATH_TOO_LONG;
    case trv::StoreError::kBadRequest:
      return IDS_STORE_BAD_REQUEST;
    case trv::StoreError::kNone:
    case trv::StoreError::kNoRecycleBin:
    case trv::StoreError::kLostCharacters:  // the store has told the user already
      break;
  }
  return 0;
}

// A shortcut's target; false when the shortcut cannot be read.
bool ReadShortcutTarget(const std::string& path, std::string* target) {
  char text[MAX_PATH] = "";
  if (trv::ReadShortcut(nullptr, path.c_str(), nullptr, text, nullptr, FALSE) != S_OK)
    return false;
  *target = text;
  return true;
}

}  // namespace

CFavoritesDlg::CFavoritesDlg(PageHost& host) : ControlPage(IDD_FAVORITES), host_(host) {}

CFavoritesDlg::~CFavoritesDlg() {
  // The window first: its destruction stops the watcher while the tree still exists.
  Destroy();
  if (images_) ImageList_Destroy(images_);
}

std::unique_ptr<ControlPage> MakeFavoritesPage(PageHost& host, int, const char*) {
  return std::make_unique<CFavoritesDlg>(host);
}

bool CFavoritesDlg::OnInit() {
  ControlPage::OnInit();
  host_.RegisterFavoritesPage(this);
  host_.SettleConfigFolder();

  tree_.SubclassWindow(Item(IDC_FAV_TREE));
  tree_.SetRoot(host_.ConfigFolder());
  tree_.SetBlockSource(host_.BlockSource());
  // The load compiles the menu too when a block exists.
  tree_.Refresh(nullptr, nullptr, 0);

  RECT client;
  GetClientRect(hwnd(), &client);
  OnSize(SIZE_RESTORED, client.right, client.bottom);
  SelectFirstItem();
  return true;
}

void CFavoritesDlg::PrepareToShow() {
  if (!images_) BuildImageList();
  tree_.RegisterDropTarget();
}

void CFavoritesDlg::BuildImageList() {
  HWND tree = tree_.tree();
  images_ = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 8, 8);
  if (!images_) return;
  for (int id : kKindIcons) {
    HICON icon = (HICON)LoadImageA(framework::ResourceModule(), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                   kImageSize, kImageSize, 0);
    ImageList_AddIcon(images_, icon);
    if (icon) DestroyIcon(icon);
  }
  COLORREF background = TreeView_GetBkColor(tree);
  if (background == CLR_NONE || background == (COLORREF)-1) background = GetSysColor(COLOR_WINDOW);
  ImageList_SetBkColor(images_, background);
  TreeView_SetImageList(tree, images_, TVSIL_NORMAL);
}

void CFavoritesDlg::SelectFirstItem() {
  HTREEITEM first = TreeView_GetFirstVisible(tree_.tree());
  if (first && first != Selected())
    TreeView_SelectItem(tree_.tree(), first);  // the selection change describes it
  else
    UpdateDescription(first);
}

HTREEITEM CFavoritesDlg::Selected() const { return TreeView_GetSelection(tree_.tree()); }

int CFavoritesDlg::SelectedKind() const {
  HTREEITEM item = Selected();
  return item ? trv::FavTree(tree_.tree()).Get(item).kind : -1;
}

void CFavoritesDlg::SetStatus(UINT stringId) {
  // A reload or a request from a file dialog may come while another tab is in front.
  if (GetWindowLongA(hwnd(), GWL_STYLE) & WS_VISIBLE) host_.SetStatusText(stringId);
}

int CFavoritesDlg::Ask(const std::string& text, UINT type) {
  char caption[256] = "";
  GetWindowTextA(framework::RootWindow(hwnd()), caption, sizeof caption);
  ModalFlow flow(tree_);
  return MessageBoxA(hwnd(), text.c_str(), caption, type);
}

void CFavoritesDlg::ReportFailure(UINT what) {
  if (tree_.lastError() == trv::StoreError::kLostCharacters) return;  // the store has told the user
  std::string text = framework::LoadResString(what);
  if (UINT reason = ReasonText(tree_.lastError()))
    text += "\n\n" + framework::LoadResString(reason);
  Ask(text, MB_OK | MB_ICONSTOP);
}

void CFavoritesDlg::OnSize(UINT type, int cx, int cy) {
  if (type == SIZE_MINIMIZED) return;
  HWND tree = Item(IDC_FAV_TREE);
  HWND description = Item(IDC_FAV_DESCRIPTION);
  RECT t = ChildRect(hwnd(), tree);
  RECT d = ChildRect(hwnd(), description);
  MoveWindow(tree, t.left, t.top, NotBelowZero(cx - kEdgeGap - t.left),
             NotBelowZero(cy - kEdgeGap - t.top), TRUE);
  MoveWindow(description, d.left, d.top, d.right - d.left, NotBelowZero(cy - kEdgeGap - d.top),
             TRUE);
}

void CFavoritesDlg::OnDestroy() {
  trv::CloseHelp(hwnd(), host_.HelpFile());
  tree_.EnableChangeWatch(false);
  TreeView_SetImageList(tree_.tree(), nullptr, TVSIL_NORMAL);
  if (images_) ImageList_Destroy(images_);
  images_ = nullptr;
}

// Enter and Esc go to the focused control, so that they end label editing;
// the page stays.
void CFavoritesDlg::ForwardKey(UINT key) {
  if (HWND focus = GetFocus()) SendMessageA(focus, WM_KEYDOWN, key, 0);
}

void CFavoritesDlg::OnOK() { ForwardKey(VK_RETURN); }

void CFavoritesDlg::OnCancel() { ForwardKey(VK_ESCAPE); }

void CFavoritesDlg::UpdateDescription(HTREEITEM item) {
  if (!item) item = Selected();
  HWND box = Item(IDC_FAV_DESCRIPTION);
  SendMessageA(box, EM_SETSEL, 0, -1);
  std::string text;
  if (item) {
    trv::FavItem fav = trv::FavTree(tree_.tree()).Get(item);
    text = fav.label + "\r\n" + DescribeTarget(item, fav.kind);
    EnableCommands(true, fav.kind);
  } else {
    EnableCommands(false, -1);
  }
  SendMessageA(box, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
  SetStatus(IDS_STATUS_READY);
}

// Lines 2 and 3 of the description: what the item is and where it leads.
std::string CFavoritesDlg::DescribeTarget(HTREEITEM item, int kind) {
  std::string path, target;
  tree_.GetItemPath(item, &path);
  switch (kind) {
    case trv::FAV_FOLDER:
    case trv::FAV_FILE: {
      std::string what = framework::LoadResString(kind == trv::FAV_FOLDER ? IDS_DESC_FOLDER
                                                                          : IDS_DESC_FILE);
      if (!ReadShortcutTarget(path, &target)) target = framework::LoadResString(IDS_DESC_UNREADABLE);
      return what + "\r\n" + target;
    }
    case trv::FAV_SUBMENU:
      return framework::LoadResString(IDS_DESC_SUBMENU) + "\r\n";
    case trv::FAV_TEXT:
      return framework::LoadResString(IDS_DESC_TEXT) + "\r\n" +
             ReadTextFavorite(path, trv::kTextTargetMax);
    default:
      return framework::LoadResString(IDS_DESC_SEPARATOR) + "\r\n";
  }
}

void CFavoritesDlg::EnableCommands(bool selected, int kind) {
  struct Rule {
    int id;
    bool enabled;
  };
  const Rule rules[] = {
      {IDC_FAV_EDIT, selected && kind != trv::FAV_SUBMENU && kind != trv::FAV_SEPARATOR},
      {IDC_FAV_RENAME, selected && kind != trv::FAV_SEPARATOR},
      {IDC_FAV_DELETE, selected},
      {IDC_FAV_DELETE_ALL, TreeView_GetCount(tree_.tree()) > 0},
  };
  HWND focus = GetFocus();
  bool focusLost = false;
  for (const Rule& rule : rules) {
    HWND button = Item(rule.id);
    if (!rule.enabled && button == focus) focusLost = true;
    EnableWindow(button, rule.enabled);
  }
  // A button that is switched off under the focus hands it to the tree.
  if (focusLost) SetFocus(tree_.tree());
}

bool CFavoritesDlg::OnCommand(int code, int id, HWND control) {
  if (code != BN_CLICKED) return ControlPage::OnCommand(code, id, control);
  switch (id) {
    case IDC_FAV_SHOW_MENU:
      ShowMenu();
      return true;
    case IDC_FAV_CHOOSE_ROOT:
      ChooseRoot();
      return true;
    case IDC_FAV_ADD:
      AddFavorite();
      return true;
    case IDC_FAV_NEW_SUBMENU:
      NewSubmenu();
      return true;
    case IDC_FAV_NEW_SEPARATOR:
      NewSeparator();
      return true;
    case IDC_FAV_DELETE:
      DeleteSelected();
      return true;
    case IDC_FAV_RENAME:
      RenameSelected();
      return true;
    case IDC_FAV_EDIT:
      EditSelected();
      return true;
    case IDC_FAV_DELETE_ALL:
      DeleteAll();
      return true;
    case IDC_FAV_UPDATE_LINKS:
      UpdateLinks();
      return true;
  }
  return ControlPage::OnCommand(code, id, control);
}

bool CFavoritesDlg::OnNotify(int id, NMHDR* header, LRESULT& result) {
  if (id != IDC_FAV_TREE) return false;
  result = 0;
  switch (header->code) {
    case TVN_SELCHANGEDA:
      UpdateDescription(((NMTREEVIEWA*)header)->itemNew.hItem);
      return true;
    case TVN_BEGINLABELEDITA:
      result = OnBeginLabelEdit((NMTVDISPINFOA*)header) ? FALSE : TRUE;
      return true;
    case TVN_ENDLABELEDITA:
      OnEndLabelEdit((NMTVDISPINFOA*)header);
      return true;
    case TVN_KEYDOWN:
      OnTreeKey(((NMTVKEYDOWN*)header)->wVKey);
      return true;
    case NM_DBLCLK:
      EditSelected();
      return true;
    case TVN_BEGINDRAGA:
      tree_.OnBeginDrag(((NMTREEVIEWA*)header)->itemNew.hItem);
      return true;
  }
  return false;
}

bool CFavoritesDlg::OnTreeKey(WORD key) {
  HTREEITEM item = Selected();
  if (!item) return false;
  switch (key) {
    case VK_RETURN:
    case VK_F2:
      TreeView_EditLabel(tree_.tree(), item);
      return true;
    case VK_INSERT:
      AddFavorite();
      return true;
    case VK_DELETE:
      DeleteSelected();
      return true;
  }
  return false;
}

// Separators keep their label.
bool CFavoritesDlg::OnBeginLabelEdit(const NMTVDISPINFOA* info) {
  if (trv::FavTree(tree_.tree()).Get(info->item.hItem).kind == trv::FAV_SEPARATOR) return false;
  SetStatus(IDS_STATUS_EDITING);
  return true;
}

// The store sets the new label itself once the file is renamed. The failure
// box takes the focus from the label editor, and a tree may end the editing
// once more for that (Wine's does): that second end is not a second rename.
void CFavoritesDlg::OnEndLabelEdit(const NMTVDISPINFOA* info) {
  if (endingLabelEdit_) return;
  endingLabelEdit_ = true;
  if (info->item.pszText && !tree_.RenameItem(info->item.hItem, info->item.pszText)) {
    std::string text = framework::LoadResString(IDS_RENAME_FAILED);
    ModalFlow flow(tree_);
    MessageBoxA(hwnd(), text.c_str(), nullptr, MB_OK | MB_ICONSTOP);
  }
  endingLabelEdit_ = false;
  UpdateDescription();
}

void CFavoritesDlg::ShowMenu() {
  // Without the shared block the menu is compiled into one of its own for this click.
  std::unique_ptr<trv::SharedBlock> scratch;
  trv::SharedBlock* block = host_.Block();
  if (!block) {
    scratch.reset(new trv::SharedBlock());
    block = scratch.get();
  }
  if (trv::CompileFavoritesMenu(tree_, block) != 0) {
    // A copy: a reload while the menu is open may compile the block again.
    trv::CompiledMenuCopy compiled;
    bool explore = (block->DisplayButtons & trv::DB_EXPLORE_VERB) != 0;
    UINT id = 0;
    ModalFlow flow(tree_);
    if (HMENU popup = trv::LoadCompiledMenu(block, &compiled)) {
      // The outer menu owns the pop-up: destroying it destroys both.
      HMENU outer = CreateMenu();
      AppendMenuA(outer, MF_POPUP | MF_STRING, (UINT_PTR)popup, "R");
      RECT button;
      GetWindowRect(Item(IDC_FAV_SHOW_MENU), &button);
      id = (UINT)TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, button.left,
                                button.bottom, 0, hwnd(), nullptr);
      DestroyMenu(outer);
    }
    std::string target;
    if (id >= kFirstMenuTarget &&
        trv::ReadPathTableString(compiled.bytes(), trv::kFavMenuSize, compiled.tableOffset, id,
                                 &target))
      trv::OpenFavoriteTarget(target, explore);
  }
  SetStatus(IDS_STATUS_READY);
}

void CFavoritesDlg::AddFavorite() {
  CItemDlg dialog;
  {
    ModalFlow flow(tree_);
    if (dialog.DoModal(hwnd()) != IDOK) {
      SetStatus(IDS_STATUS_NOT_ADDED);
      return;
    }
  }
  if (tree_.CreateFavorite(dialog.name, dialog.target, Selected())) {
    SetStatus(IDS_STATUS_ADDED);
    return;
  }
  SetStatus(IDS_STATUS_NOT_ADDED);
  ReportFailure(IDS_ADD_FAILED);
}

void CFavoritesDlg::NewSubmenu() {
  if (tree_.CreateSubmenu(Selected())) {
    SetStatus(IDS_STATUS_ADDED);
    return;
  }
  SetStatus(IDS_STATUS_NOT_ADDED);
  ReportFailure(IDS_ADD_FAILED);
}

void CFavoritesDlg::NewSeparator() {
  if (tree_.CreateSeparator(Selected())) {
    SetStatus(IDS_STATUS_ADDED);
    return;
  }
  SetStatus(IDS_STATUS_NOT_ADDED);
  ReportFailure(IDS_ADD_FAILED);
}

// Where the Recycle Bin cannot take the favourite the store asks first.
void CFavoritesDlg::DeleteSelected() {
  HTREEITEM item = Selected();
  if (!item) return;
  bool deleted = tree_.DeleteItem(item);
  if (!Selected()) UpdateDescription();
  if (deleted) {
    SetStatus(tree_.LastDeleteRecycled() ? IDS_STATUS_DELETED : IDS_STATUS_DELETED_PERMANENTLY);
    return;
  }
  SetStatus(IDS_STATUS_NOT_DELETED);
  if (tree_.lastError() != trv::StoreError::kNoRecycleBin) ReportFailure(IDS_DELETE_FAILED);
}

void CFavoritesDlg::RenameSelected() {
  if (HTREEITEM item = Selected()) {
    SetFocus(tree_.tree());
    TreeView_EditLabel(tree_.tree(), item);
  }
}

// The dialog shows the target as the store reads it, so that confirming it
// unchanged changes nothing.
void CFavoritesDlg::EditSelected() {
  HTREEITEM item = Selected();
  if (!item) return;
  trv::FavItem fav = trv::FavTree(tree_.tree()).Get(item);
  if (fav.kind != trv::FAV_FOLDER && fav.kind != trv::FAV_FILE && fav.kind != trv::FAV_TEXT) return;
  std::string target;
  tree_.ReadTarget(item, &target);

  CItemDlg dialog;
  dialog.name = fav.label;
  dialog.target = target;
  {
    // The item stays as it is while the dialog is open: no reload, no request.
    ModalFlow flow(tree_);
    if (dialog.DoModal(hwnd()) != IDOK) return;
  }
  if (dialog.name == fav.label && dialog.target == target) {
    SetStatus(IDS_STATUS_NOT_CHANGED);
    return;
  }
  bool edited = tree_.EditItem(item, dialog.name, dialog.target);
  UpdateDescription();
  if (edited) {
    SetStatus(IDS_STATUS_CHANGED);
    return;
  }
  SetStatus(IDS_STATUS_NOT_CHANGED);
  ReportFailure(IDS_EDIT_FAILED);
}

void CFavoritesDlg::DeleteAll() {
  // The question says whether they can be got back.
  bool recycle = tree_.HasRecycleBin();
  std::string question = framework::LoadResString(recycle ? IDS_CONFIRM_DELETE_ALL
                                                          : IDS_CONFIRM_DELETE_ALL_PERMANENT);
  UINT icon = recycle ? MB_ICONQUESTION : MB_ICONWARNING;
  if (Ask(question, MB_YESNO | icon | MB_DEFBUTTON2) != IDYES) return;
  tree_.DeleteAll(!recycle);
  UpdateDescription();
  if (TreeView_GetCount(tree_.tree()) == 0) {
    SetStatus(recycle ? IDS_STATUS_DELETED : IDS_STATUS_DELETED_PERMANENTLY);
    return;
  }
  SetStatus(IDS_STATUS_NOT_DELETED);
  ReportFailure(IDS_DELETE_FAILED);
}

void CFavoritesDlg::UpdateLinks() {
  CUpdateLinksDlg dialog;
  {
    ModalFlow flow(tree_);
    if (dialog.DoModal(hwnd()) != IDOK) return;
  }
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  tree_.Refresh(nullptr, nullptr, dialog.LinkMode());
  SetCursor(previous ? previous : LoadCursor(nullptr, IDC_ARROW));
  UpdateDescription();
}

void CFavoritesDlg::ChooseRoot() {
  ModalFlow flow(tree_);
  std::string folder = trv::BrowseForRoot(hwnd(), framework::LoadResString(IDS_ROOT_BROWSE),
                                          tree_.root());
  // The folder in use already: nothing to switch, nothing to ask.
  if (folder.empty() || lstrcmpiA(folder.c_str(), tree_.root().c_str()) == 0) return;
  char caption[256] = "";
  GetWindowTextA(framework::RootWindow(hwnd()), caption, sizeof caption);

  trv::RootCandidate candidate = trv::ClassifyRootCandidate(folder);
  if (candidate == trv::RootCandidate::kRefused) {
    std::string text = framework::LoadResString(IDS_ROOT_REFUSED);
    MessageBoxA(hwnd(), text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Another program's settings.cfg goes only on a yes that names it.
  bool replaceAgreed = trv::HoldsForeignSettings(candidate);
  if (replaceAgreed) {
    std::string question = framework::LoadResString(IDS_ROOT_REPLACE_QUESTION);
    question.replace(question.find("%1"), 2, trv::SettingsPath(folder.c_str()));
    if (MessageBoxA(hwnd(), question.c_str(), caption,
                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
      return;
  }
  bool copy = false;
  if (candidate == trv::RootCandidate::kEmpty || candidate == trv::RootCandidate::kSettingsOnly ||
      candidate == trv::RootCandidate::kForeignSettingsOnly) {
    std::string question = framework::LoadResString(IDS_ROOT_COPY_QUESTION);
    copy = MessageBoxA(hwnd(), question.c_str(), caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  if (!SwitchRoot(folder, copy, replaceAgreed)) {
    std::string text = framework::LoadResString(IDS_ROOT_COPY_FAILED);
    MessageBoxA(hwnd(), text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
  }
}

// The old folder keeps the settings as they are now. A copy takes the
// favourites along, whole before anything else is written there, and the
// settings stay those in use; otherwise the new folder's are loaded. Either
// way they are written there, and only then does CfgDir name the new folder:
// a start after a crash anywhere on the way finds the old folder as it was,
// or the new one complete.
bool CFavoritesDlg::SwitchRoot(const std::string& folder, bool copy, bool settingsReplaceAgreed) {
  host_.SaveSettings();
  if (copy && !trv::CopyFavorites(tree_.root(), folder)) return false;
  host_.SetConfigFolder(folder, settingsReplaceAgreed);
  tree_.SetRoot(folder);
  if (!copy) host_.LoadSettings();
  host_.SaveSettings();
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  tree_.Refresh(nullptr, nullptr, 1);
  SetCursor(previous ? previous : LoadCursor(nullptr, IDC_ARROW));
  UpdateDescription();
  return true;
}
