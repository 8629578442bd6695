#include "FavoritesStore.h"

#include <algorithm>

#include "Dialog.h"
#include "MenuRegion.h"
#include "LateBound.h"
#include "Shortcuts.h"
#include "StoreFiles.h"
#include "TargetPath.h"
#include "resource_ids.h"

namespace trv {
using namespace storefs;

namespace {

constexpr UINT kCompileRetryMs = 500;

}  // namespace

// Pauses nest and are counted: only the outermost one switches the watch off, and only its end
// switches it on again. In DeleteAll the count goes from 0 to 1, inside Refresh to 2 and back to
// 1, and the watch returns at 0.
FavoritesStore::WatchPause::WatchPause(FavoritesStore& store) : store_(store) {
  if (store_.watchPauses_++ == 0) store_.EnableChangeWatch(false);
}

FavoritesStore::WatchPause::~WatchPause() {
  if (--store_.watchPauses_ == 0) store_.EnableChangeWatch(true);
}

// A named mutex is shared between processes: a second instance opens the existing one. FALSE
// leaves it unowned, so each compile has to acquire it.
FavoritesStore::FavoritesStore() { menuMutex_ = CreateMutexA(nullptr, FALSE, kMutexMenu); }

FavoritesStore::~FavoritesStore() {
  if (menuMutex_) CloseHandle(menuMutex_);
}

void FavoritesStore::SetRoot(const std::string& root) {
  // Kept without a closing backslash because the path code adds its own: "C:\" is stored as "C:"
  // and becomes "C:\" again in GetItemPath.
  root_ = root;
  while (!root_.empty() && root_.back() == '\\') root_.pop_back();
}

bool FavoritesStore::Fail(StoreError error) {
  // Returns false so that a bool method can record its reason and leave in one statement; methods
  // that return an item call it and then return null.
  lastError_ = error;
  return false;
}

void FavoritesStore::ReportMoveFailed() {
  HWND owner = tree_ ? GetParent(tree_) : nullptr;
  MessageBoxA(owner ? owner : tree_, framework::LoadResString(IDS_MOVE_FAILED).c_str(), nullptr,
              MB_OK | MB_ICONSTOP);
}

bool FavoritesStore::ConfirmPermanentDelete(const std::string& label) {
  HWND owner = tree_ ? GetParent(tree_) : nullptr;
  char caption[256] = "";
  if (owner) GetWindowTextA(framework::RootWindow(owner), caption, sizeof caption);
  std::string text = "\"" + label + "\"\n\n" + framework::LoadResString(IDS_CONFIRM_PERMANENT_DELETE);
  return MessageBoxA(owner, text.c_str(), caption,
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

void FavoritesStore::ReportLostCharacters(const std::string& target) {
  HWND owner = tree_ ? GetParent(tree_) : nullptr;
  std::string text = framework::LoadResString(IDS_NAME_NOT_IN_CODE_PAGE) + "\n\n" + target;
  MessageBoxA(owner ? owner : tree_, text.c_str(), nullptr, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

// True means refused, the reverse of most methods here: the user has been told, the error is set,
// and the caller only has to leave.
bool FavoritesStore::RefuseLostCharacters(const std::string& target) {
  if (!HasLostCharacters(target)) return false;
  ReportLostCharacters(target);
  Fail(StoreError::kLostCharacters);
  return true;
}

void FavoritesStore::CompileIfBlock() { CompileIntoSharedBlock(kMutexWaitMs); }

void FavoritesStore::CompileIntoSharedBlock(DWORD mutexWaitMs) {
  // Both the pointer and the block it points to must be there; before that a compile request does
  // nothing.
  if (!block_ || !*block_) return;
  bool mutexMissed = false;
  CompileMenuRegion(tree_, root_, menuMutex_, *block_, nullptr, mutexWaitMs, &mutexMissed);
  // Another holder of the mutex only delays the compile: the timer brings it back through
  // RetryCompile.
  if (mutexMissed) RetryCompileLater();
}

void FavoritesStore::RetryCompileLater() const {
  // Setting a timer under an id that is already running restarts it, so several misses in a row
  // leave a single retry, 500 ms after the last one.
  if (tree_) SetTimer(tree_, kCompileRetryTimer, kCompileRetryMs, nullptr);
}

void FavoritesStore::RetryCompile() {
  // A window timer repeats until it is killed. It has to go before the compile, because a further
  // miss sets it anew and killing it afterwards would cancel that retry. The wait of 0 keeps the
  // timer message from blocking the window.
  KillTimer(tree_, kCompileRetryTimer);
  CompileIntoSharedBlock(0);
}

// For an item, path is its own file or folder and folder the one it lies in, with a closing
// backslash; for the root both are the root folder with one. Both are filled even when the result
// is false for length, which LongestPathWithin and MoveItem rely on.
bool FavoritesStore::GetItemPath(HTREEITEM item, std::string* path, std::string* folder) const {
  FavTree t(tree_);
  std::string dir = root_ + "\\";
  std::string full = dir;
  if (!FavTree::IsRoot(item)) {
    std::vector<HTREEITEM> chain;
    // Collected from the innermost parent outwards and then read backwards. An item in submenu B
    // inside submenu A gives the chain B, A and the folder root\A\B\, each name encoded and
    // followed by its number suffix.
    for (HTREEITEM p = t.Parent(item); p; p = t.Parent(p)) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      FavItem a = t.Get(*it);
      dir += EncodeItemName(a.label) + NumberSuffix(a.number) + "\\";
    }
    FavItem self = t.Get(item);
    full = dir + ItemFileName(self.label, self.kind, self.number);
  }
  if (path) *path = full;
  if (folder) *folder = dir;
  return Fits(full) && Fits(dir);
}

// True means that the target was read, not that it is non-empty: a shortcut to a shell object may
// have no path. Submenus, separators and the root give false, with target empty.
bool FavoritesStore::ReadTarget(HTREEITEM item, std::string* target) const {
  target->clear();
  std::string path;
  int kind = FavTree(tree_).Get(item).kind;
  if (FavTree::IsRoot(item) || !GetItemPath(item, &path)) return false;
  if (kind == FAV_TEXT) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // Bounds what is read from a file of any size; the rest is ignored. The bytes have no closing
    // null, so the count read goes along with them.
    char bytes[kTextTargetMax + 2];
    DWORD got = 0;
    BOOL read = ReadFile(h, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(h);
    if (!read) return false;
    *target = TextFavoriteTarget(bytes, got);
    return true;
  }
  if (!IsShortcutKind(kind)) return false;
  char text[MAX_PATH] = "";
  // FALSE takes the shortcut as it stands, without having the shell resolve it.
  if (FAILED(ReadShortcut(nullptr, path.c_str(), nullptr, text, nullptr, FALSE))) return false;
  *target = text;
  return true;
}

size_t FavoritesStore::LongestPathWithin(HTREEITEM item) const {
  std::string path;
  // The result may be ignored: a path that is too long is still filled in, and its length is just
  // what is wanted here.
  GetItemPath(item, &path);
  size_t longest = path.size();
  FavTree t(tree_);
  for (HTREEITEM c = t.FirstChild(item); c; c = t.Next(c))
    longest = std::max(longest, LongestPathWithin(c));
  return longest;
}

HTREEITEM FavoritesStore::FindTopLevelTarget(const std::string& target) const {
  FavTree t(tree_);
  for (HTREEITEM c = t.FirstChild(nullptr); c; c = t.Next(c)) {
    FavItem item = t.Get(c);
    if (!IsShortcutKind(item.kind) && item.kind != FAV_TEXT) continue;
    std::string path;
    if (GetItemPath(c, &path) && SameTarget(LeafTableString(path, item.kind), target)) return c;
  }
  return nullptr;
}

}  // namespace trv
