// The Favourites and Recent menus of a pressed button: built from the block,
// shown under the button, and the chosen entry acted on. A folder is handed
// to the navigation; the fixed commands go to the control program. Runs on
// the window's thread with mutex R held and busyCount raised by the caller.
#include <cstring>

#include "FavRegion.h"
#include "FolderMenuCore.h"
#include "Hook.h"
#include "NavPath.h"

using trv::WindowSlot;

namespace {

constexpr UINT kMenuFlags = TPM_RETURNCMD | TPM_NONOTIFY;
constexpr UINT kFixedCommandLast = 8;
// The control program refreshes the list from Windows' recent documents; a
// program that hangs must not hang the host with it.
constexpr UINT kRefreshTimeoutMs = 3000;
constexpr int kMenuTextLen = 261;  // a menu text read back, at most 260 characters
constexpr size_t kAddTextLen = sizeof(trv::SharedBlock::szFavAddLabel) + kMenuTextLen + trv::kDisplayNameLen;

// The control window from the block; null unless it is the control
// program's window (the handle may be stale, or junk).
HWND ControlWindow() {
  HWND w = SlotWindowOf(g_block->hwndControl);
  return w && IsWindow(w) && GetPropA(w, trv::kControlWindowProp) == reinterpret_cast<HANDLE>(
                                 static_cast<UINT_PTR>(trv::kControlWindowMark))
             ? w
             : nullptr;
}

void PostToControl(UINT id) {
  if (HWND control = ControlWindow()) PostMessageA(control, WM_COMMAND, trv::CMD_FROM_HOOK, id);
}

// Commands 1 to 8 open something in the control program: let it come forward.
void RunFixedCommand(UINT id) {
  HWND control = ControlWindow();
  if (!control) return;
  typedef BOOL(WINAPI * AllowFn)(DWORD);
  auto allow = reinterpret_cast<AllowFn>(GetProcAddress(GetModuleHandleA("user32.dll"), "AllowSetForegroundWindow"));
  DWORD pid = 0;
  if (allow && GetWindowThreadProcessId(control, &pid)) allow(pid);
  PostMessageA(control, WM_COMMAND, trv::CMD_FROM_HOOK, id);
  SetForegroundWindow(control);
}

// --- Favourites ---------------------------------------------------------------

struct Favorites {
  HMENU bar;                   // holds the menu; destroying it destroys both
  const uint8_t* region;       // this process's copy of the compiled region
  int32_t table;               // favPoolOffset, read with the copy
  char folder[kFolderBufLen];  // the window's folder; empty: no inserted item
  char addText[kAddTextLen];   // the inserted item's text
};

// Any process can write the block's region at any time: the menu is checked,
// loaded and read from a copy taken while the caller holds mutex R. The pages
// are the system's, not the host's heap; FreeRegionCopy gives them back.
uint8_t* CopyRegion(int32_t* table) {
  void* copy = VirtualAlloc(nullptr, trv::kFavMenuSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!copy) return nullptr;
  *table = g_block->favPoolOffset;
  std::memcpy(copy, g_block->favMenu, trv::kFavMenuSize);
  return static_cast<uint8_t*>(copy);
}

void FreeRegionCopy(const uint8_t* copy) {
  if (copy) VirtualFree(const_cast<uint8_t*>(copy), 0, MEM_RELEASE);
}

// The inserted item names the folder as its favourite does when one of the
// top-level favourites is that folder, else by its display name.
void MakeAddText(HMENU menu, Favorites* f) {
  const char* label = g_block->szFavAddLabel;
  char name[trv::kDisplayNameLen] = {0};
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    UINT id = GetMenuItemID(menu, i);
    if (id == UINT(-1) || id < UINT(trv::kFirstFavoriteId)) continue;
    const char* target = trv::FavoriteTarget(f->region, trv::kFavMenuSize, f->table, id);
    if (target && trv::SamePathIgnoringCase(target, f->folder)) {
      GetMenuStringA(menu, UINT(i), name, kMenuTextLen, MF_BYPOSITION);
      label = g_block->szFavKnownLabel;
      break;
    }
  }
  if (label == g_block->szFavAddLabel) trv::DisplayName(f->folder, g_block->RecentPath != 0, name, sizeof name);
  trv::WriteAddItemText(f->addText, sizeof f->addText, label, sizeof g_block->szFavAddLabel, name);
}

// f->region and f->table are set.
HMENU BuildFavoritesMenu(WindowSlot* s, Favorites* f) {
  f->addText[0] = 0;
  // The loader reads the template unchecked: a junk region must never reach it.
  if (!trv::CheckFavoritesRegion(f->region, trv::kFavMenuSize, f->table)) return nullptr;
  HMENU menu = LoadMenuIndirectA(f->region);
  if (!menu) return nullptr;
  // A loaded template is a bar, not a pop-up: the menu's keys would not move
  // through it. As the bar's submenu it becomes a pop-up, and goes with the bar.
  f->bar = CreateMenu();
  if (!f->bar || !AppendMenuA(f->bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), "R")) {
    if (f->bar) DestroyMenu(f->bar);
    DestroyMenu(menu);
    return nullptr;
  }
  CurrentFolder(s, f->folder);
  if (f->folder[0]) {
    MakeAddText(menu, f);
    lstrcpynA(g_block->szTransfer, f->addText, trv::kTransferSize);
    if (!InsertMenuA(menu, trv::kClosingItemId, MF_BYCOMMAND | MF_STRING, trv::kAddItemId, f->addText))
      f->addText[0] = 0;
  }
  return menu;
}

// The text goes in again with the folder: click-to-navigate may have used
// szTransfer while the menu was up.
void RequestAddOrRemove(const Favorites& f) {
  if (!f.addText[0]) return;
  lstrcpynA(g_block->szTransfer, f.addText, trv::kTransferSize);
  if (trv::AppendTransferFolder(g_block->szTransfer, trv::kTransferSize, f.folder)) PostToControl(trv::kAddItemId);
}

void ActOnFavorite(WindowSlot* s, const Favorites& f, UINT id) {
  if (id >= UINT(trv::kFirstFavoriteId)) {
    const char* target = trv::FavoriteTarget(f.region, trv::kFavMenuSize, f.table, id);
    if (!target) return;
    NavigateToFolder(s, target, NavItem::kFavorite);
  } else if (id == trv::kAddItemId) {
    RequestAddOrRemove(f);
  } else if (id >= 1 && id <= kFixedCommandLast) {
    RunFixedCommand(id);
  }
}

// --- Recent ----------------------------------------------------------------------

void RefreshRecentList() {
  HWND control = ControlWindow();
  if (!control) return;
  DWORD_PTR result;
  SendMessageTimeoutA(control, WM_COMMAND, trv::CMD_RECENT_FROM_WIN, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                      kRefreshTimeoutMs, &result);
}

HMENU BuildRecentMenu(trv::RecentSnapshot* snap) {
  if (g_block->RecentFromWin) RefreshRecentList();
  trv::TakeRecentSnapshot(g_block, snap);
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  bool fullPath = g_block->RecentPath != 0;
  bool addNum = g_block->bRecAddNum != 0;
  int order[trv::kMaxRecentDirs];
  trv::RecentMenuOrder(*snap, g_block->RecentSort != 0, fullPath, order);
  int position = 0;
  for (int k = 0; k < snap->count; ++k) {
    int entry = order[k];
    if (!snap->dirs[entry][0]) continue;
    char text[trv::kRecentItemTextLen];
    trv::RecentItemText(snap->dirs[entry], position++, addNum, fullPath, text, sizeof text);
    AppendMenuA(menu, MF_STRING, trv::kRecentFirstId + UINT(entry), text);
  }
  return menu;
}

// A recent entry is a folder in every window, never a file or a program. An
// entry that is not used stays in the list.
void ActOnRecent(WindowSlot* s, trv::RecentSnapshot* snap, UINT id) {
  if (id < trv::kRecentFirstId || id - trv::kRecentFirstId >= UINT(snap->count)) return;
  char folder[kFolderBufLen];
  if (trv::RecentFolderPath(snap->dirs[id - trv::kRecentFirstId], folder, sizeof folder))
    NavigateToFolder(s, folder, NavItem::kFolder);
}

// --- Showing ----------------------------------------------------------------------

// The pressed button, or else the first of that kind; -1 when none.
int ButtonIndex(const WindowSlot* s, int kind) {
  int pressed = s->nPressed - 1;
  if (pressed >= 0 && pressed < 4 && s->btnKind[pressed] == kind) return pressed;
  for (int i = 0; i < 4; ++i)
    if (s->btnKind[i] == kind) return i;
  return -1;
}

void RedrawUnpressed(WindowSlot* s, int kind) {
  int index = ButtonIndex(s, kind);
  if (index < 0) return;
  HWND window = SlotWindow(s);
  if (HDC dc = GetWindowDC(window)) {
    DrawButton(dc, s, index, false);
    ReleaseDC(window, dc);
  }
}

// Destroys owner (the menu itself when null) once the menu has closed.
UINT Track(WindowSlot* s, int kind, HMENU menu, HMENU owner, const RECT& rcButton, bool byMouse) {
  HWND window = SlotWindow(s);
  SetActiveWindow(window);
  DWORD pos = GetMessagePos();  // the press being handled
  POINT click = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  if (byMouse) {
    // The menu must see the button as held, so that a release over an item chooses it.
    BYTE keys[256];
    if (GetKeyboardState(keys)) {
      keys[VK_LBUTTON] |= 0x80;
      SetKeyboardState(keys);
    }
  }
  // Under the button's left edge; where the monitor's edge leaves no room the
  // menu flips above the button rather than over it.
  TPMPARAMS keepClear;
  keepClear.cbSize = sizeof keepClear;
  keepClear.rcExclude = rcButton;
  UINT id = UINT(TrackPopupMenuEx(menu, kMenuFlags | TPM_VERTICAL, rcButton.left, rcButton.bottom, window, &keepClear));
  DestroyMenu(owner ? owner : menu);
  RedrawUnpressed(s, kind);
  if (byMouse && g_win9x) PostMessageA(window, WM_LBUTTONUP, 2, MAKELPARAM(click.x, click.y));
  return id;
}

}  // namespace

void ShowFolderMenu(WindowSlot* slot, int kind, const RECT& rcButtonScreen, bool byMouse) {
  if (!g_block || !slot || !IsWindow(SlotWindow(slot))) return;
  if (kind == trv::BTN_FAVORITES) {
    Favorites f;
    f.region = CopyRegion(&f.table);
    HMENU menu = f.region ? BuildFavoritesMenu(slot, &f) : nullptr;
    if (menu) ActOnFavorite(slot, f, Track(slot, kind, menu, f.bar, rcButtonScreen, byMouse));
    FreeRegionCopy(f.region);
    if (menu) return;
  } else if (kind == trv::BTN_RECENT) {
    trv::RecentSnapshot snap;
    if (HMENU menu = BuildRecentMenu(&snap)) {
      ActOnRecent(slot, &snap, Track(slot, kind, menu, nullptr, rcButtonScreen, byMouse));
      return;
    }
  }
  RedrawUnpressed(slot, kind);  // no menu to show
}
