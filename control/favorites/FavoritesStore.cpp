#include "FavoritesStore.h"

#include <algorithm>

#include "Dialog.h"
#include "MenuRegion.h"
#include "LateBound.h"
#include "ShellUtil.h"
#include "Shortcuts.h"
#include "resource_ids.h"

namespace trv {
namespace {

constexpr UINT kCompileRetryMs = 500;

struct DirEntry {
  std::string name;
  bool isFolder;
};

std::vector<DirEntry> ListFolder(const std::string& dir) {
  std::vector<DirEntry> out;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    out.push_back(DirEntry{name, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return out;
}

bool Fits(const std::string& path) { return path.size() <= kMaxPathChars; }

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A shortcut's target that is surely gone. An empty one (a shell object
// without a path) and one on a drive or share that does not answer are not.
bool TargetGone(const char* target) {
  return *target && ProbePath(target) == PathState::kGone;
}

// Unique to one edit in this folder: the edit's names are made with it.
uint32_t NextEditId() {
  static LONG counter = 0;
  return (GetCurrentProcessId() << 16) ^ GetTickCount() ^ uint32_t(InterlockedIncrement(&counter));
}

bool SameFolder(std::string a, std::string b) {
  while (!a.empty() && a.back() == '\\') a.pop_back();
  while (!b.empty() && b.back() == '\\') b.pop_back();
  return !a.empty() && lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Creates path, which must not exist yet, holding text.
bool WriteNewTextFile(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr) &&
            written == text.size();
  ok = CloseHandle(h) && ok;
  if (!ok) DeleteFileA(path.c_str());
  return ok;
}

// The stem the name of a label is written with; a name made by hand may
// differ (a lone '%'), and the store renames such entries to this one.
bool IsCanonicalStem(const std::string& stem) { return EncodeItemName(DecodeItemName(stem)) == stem; }

}  // namespace

FavoritesStore::WatchPause::WatchPause(FavoritesStore& store) : store_(store) {
  if (store_.watchPauses_++ == 0) store_.EnableChangeWatch(false);
}

FavoritesStore::WatchPause::~WatchPause() {
  if (--store_.watchPauses_ == 0) store_.EnableChangeWatch(true);
}

FavoritesStore::FavoritesStore() { menuMutex_ = CreateMutexA(nullptr, FALSE, kMutexMenu); }

FavoritesStore::~FavoritesStore() {
  if (menuMutex_) CloseHandle(menuMutex_);
}

void FavoritesStore::SetRoot(const std::string& root) {
  root_ = root;
  while (!root_.empty() && root_.back() == '\\') root_.pop_back();
}

bool FavoritesStore::Fail(StoreError error) {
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

bool FavoritesStore::HasRecycleBin() const { return RecycleBinTakes((root_ + "\\").c_str()) != 0; }

bool FavoritesStore::Delete(const std::string& path, const std::string& label) {
  if (RecycleBinTakes(path.c_str()))
    return RecycleOrMove(path.c_str(), nullptr) ? true : Fail(StoreError::kFileOperation);
  if (!ConfirmPermanentDelete(label)) return Fail(StoreError::kNoRecycleBin);
  return DeleteForGood(path.c_str()) ? true : Fail(StoreError::kFileOperation);
}

bool FavoritesStore::CleanUp(const std::string& path) {
  if (!RecycleBinTakes(path.c_str())) return true;
  return RecycleOrMove(path.c_str(), nullptr) != 0;
}

void FavoritesStore::ReportLostCharacters(const std::string& target) {
  HWND owner = tree_ ? GetParent(tree_) : nullptr;
  std::string text = framework::LoadResString(IDS_NAME_NOT_IN_CODE_PAGE) + "\n\n" + target;
  MessageBoxA(owner ? owner : tree_, text.c_str(), nullptr, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

bool FavoritesStore::RefuseLostCharacters(const std::string& target) {
  if (!HasLostCharacters(target)) return false;
  ReportLostCharacters(target);
  Fail(StoreError::kLostCharacters);
  return true;
}

void FavoritesStore::CompileIfBlock() { CompileIntoSharedBlock(kMutexWaitMs); }

void FavoritesStore::CompileIntoSharedBlock(DWORD mutexWaitMs) {
  if (!block_ || !*block_) return;
  bool mutexMissed = false;
  CompileMenuRegion(tree_, root_, menuMutex_, *block_, nullptr, mutexWaitMs, &mutexMissed);
  if (mutexMissed) RetryCompileLater();
}

void FavoritesStore::RetryCompileLater() const {
  if (tree_) SetTimer(tree_, kCompileRetryTimer, kCompileRetryMs, nullptr);
}

void FavoritesStore::RetryCompile() {
  KillTimer(tree_, kCompileRetryTimer);
  CompileIntoSharedBlock(0);
}

bool FavoritesStore::GetItemPath(HTREEITEM item, std::string* path, std::string* folder) const {
  FavTree t(tree_);
  std::string dir = root_ + "\\";
  std::string full = dir;
  if (!FavTree::IsRoot(item)) {
    std::vector<HTREEITEM> chain;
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

bool FavoritesStore::ReadTarget(HTREEITEM item, std::string* target) const {
  target->clear();
  std::string path;
  int kind = FavTree(tree_).Get(item).kind;
  if (FavTree::IsRoot(item) || !GetItemPath(item, &path)) return false;
  if (kind == FAV_TEXT) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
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
  if (FAILED(ReadShortcut(nullptr, path.c_str(), nullptr, text, nullptr, FALSE))) return false;
  *target = text;
  return true;
}

size_t FavoritesStore::LongestPathWithin(HTREEITEM item) const {
  std::string path;
  GetItemPath(item, &path);
  size_t longest = path.size();
  FavTree t(tree_);
  for (HTREEITEM c = t.FirstChild(item); c; c = t.Next(c))
    longest = std::max(longest, LongestPathWithin(c));
  return longest;
}

bool FavoritesStore::Refresh(HTREEITEM parent, const char* folder, int linkMode) {
  lastError_ = StoreError::kNone;
  bool ok;
  {
    WatchPause pause(*this);
    std::string dir = root_;
    if (folder) {
      dir = folder;
      while (!dir.empty() && dir.back() == '\\') dir.pop_back();
    } else if (!FavTree::IsRoot(parent) && !GetItemPath(parent, &dir)) {
      return Fail(StoreError::kPathTooLong);
    }
    ok = RefreshLevel(parent, dir, linkMode);
  }
  CompileIfBlock();  // once for the whole reload, not per level
  return ok;
}

bool FavoritesStore::RefreshLevel(HTREEITEM parent, const std::string& dir, int linkMode) {
  FavTree t(tree_);
  bool ok = true;
  RecoverInterruptedEdits(dir);
  for (const DirEntry& e : ListFolder(dir))
    if (e.isFolder && IsUnnumberedFolder(e.name)) ok = NumberFolder(dir, e.name) && ok;

  RemoveStale(parent, dir);

  for (const DirEntry& e : ListFolder(dir))
    if (!e.isFolder && ParseShortcutName(e.name, nullptr))
      ok = LoadShortcut(parent, dir, e.name, linkMode) && ok;

  // Listed again: link mode 2 may have written text favourites.
  for (const DirEntry& e : ListFolder(dir))
    if (MatchesNumberedPattern(e.name)) ok = LoadNumbered(parent, dir, e.name, e.isFolder, linkMode) && ok;

  t.SortByNumber(parent);
  if (!ok && lastError_ == StoreError::kNone) lastError_ = StoreError::kFileOperation;
  return ok;
}

// A backup whose file is missing is an edit that did not finish: it goes
// back. One whose file is there, and a temporary file, are what a finished or
// failed edit left behind.
void FavoritesStore::RecoverInterruptedEdits(const std::string& dir) {
  for (const DirEntry& e : ListFolder(dir)) {
    if (e.isFolder) continue;
    std::string path = dir + "\\" + e.name, kept;
    if (ParseEditBackupName(e.name, &kept)) {
      std::string original = dir + "\\" + kept;
      if (!Exists(original))
        MoveFileA(path.c_str(), original.c_str());
      else
        CleanUp(path);
    } else if (IsEditTempName(e.name)) {
      CleanUp(path);
    }
  }
}

bool FavoritesStore::NumberFolder(const std::string& dir, const std::string& name) {
  std::string from = dir + "\\" + name;
  for (int attempt = 0; attempt < kFolderRenameAttempts; ++attempt) {
    std::string to = dir + "\\" + NumberedFolderName(name, attempt);
    if (!Fits(to)) return Fail(StoreError::kPathTooLong);
    if (MoveFileA(from.c_str(), to.c_str())) return true;
    DWORD error = GetLastError();
    // Only a taken name is worth another number; no access stays no access.
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  return Fail(StoreError::kFileOperation);
}

void FavoritesStore::RemoveStale(HTREEITEM parent, const std::string& dir) {
  FavTree t(tree_);
  for (HTREEITEM c : t.Children(parent)) {
    FavItem item = t.Get(c);
    if (!Exists(dir + "\\" + ItemFileName(item.label, item.kind, item.number))) t.Remove(c);
  }
}

bool FavoritesStore::LoadShortcut(HTREEITEM parent, const std::string& dir,
                                  const std::string& name, int linkMode) {
  FavTree t(tree_);
  std::string stem;
  ParseShortcutName(name, &stem);
  std::string path = dir + "\\" + name;
  if (!Fits(path)) return Fail(StoreError::kPathTooLong);

  WIN32_FIND_DATAA fd;
  char target[MAX_PATH] = "", description[MAX_PATH] = "";
  HRESULT read = ReadShortcut(tree_, path.c_str(), &fd, target, description, linkMode >= 1);
  // One the shell cannot resolve is taken as it stands.
  if (FAILED(read) && linkMode >= 1)
    read = ReadShortcut(tree_, path.c_str(), &fd, target, description, FALSE);
  bool readable = SUCCEEDED(read);

  HTREEITEM match = nullptr;
  for (HTREEITEM c = t.FirstChild(parent); c && !match; c = t.Next(c)) {
    FavItem item = t.Get(c);
    if (IsShortcutKind(item.kind) && EncodeItemName(item.label) == stem) match = c;
  }
  // An unreadable one is still shown, so that the user sees it and can delete it.
  int number = readable ? OrderFromDescription(description) : (match ? t.Get(match).number : 0);

  bool ok = true;
  if (readable && linkMode >= 2 && TargetGone(target)) {
    // The text favourite first: the target is never lost on the way.
    std::string text = dir + "\\" + stem + NumberSuffix(number);
    if (linkMode == 2 && (!Fits(text) || !WriteNewTextFile(text, target))) {
      ok = Fail(StoreError::kFileOperation);
    } else if (Delete(path, DecodeItemName(stem))) {
      if (match) t.Remove(match);
      return true;
    } else {
      if (linkMode == 2) DeleteFileA(text.c_str());  // made just now: the shortcut stays instead
      if (lastError_ != StoreError::kNoRecycleBin) ok = false;
    }
  }

  bool isNew = !match;
  if (isNew) {
    if (!IsCanonicalStem(stem)) {
      std::string canonical = dir + "\\" + EncodeItemName(DecodeItemName(stem)) + ".lnk";
      if (Fits(canonical) && MoveFileA(path.c_str(), canonical.c_str()))
        stem = EncodeItemName(DecodeItemName(stem));
    }
    match = t.Insert(parent, TVI_LAST, FavItem{DecodeItemName(stem), FAV_FILE, number});
    if (!match) return Fail(StoreError::kFileOperation);
  }
  // A new one, or one readable again, takes its kind from the shortcut;
  // otherwise the kind stays as it was.
  if (readable && (isNew || t.IsGreyed(match)))
    t.SetKind(match, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FAV_FOLDER : FAV_FILE);
  t.SetNumber(match, number);
  if (t.IsGreyed(match) == readable) t.SetGreyed(match, !readable);
  return ok;
}

bool FavoritesStore::LoadNumbered(HTREEITEM parent, const std::string& dir,
                                  const std::string& name, bool isFolder, int linkMode) {
  FavTree t(tree_);
  std::string path = dir + "\\" + name;
  std::string stem;
  int number = 0;
  if (!ParseNumberedName(name, &stem, &number)) {
    // Shaped like a store name but without its number: not a favourite. To
    // the Recycle Bin rather than deleted, so that a file put here by hand
    // survives; where there is none it stays.
    if (isFolder) return true;
    return CleanUp(path) ? true : Fail(StoreError::kFileOperation);
  }
  if (!Fits(path)) return Fail(StoreError::kPathTooLong);

  HTREEITEM match = nullptr;
  for (HTREEITEM c = t.FirstChild(parent); c && !match; c = t.Next(c)) {
    FavItem item = t.Get(c);
    bool sameShape = isFolder ? item.kind == FAV_SUBMENU
                              : (item.kind == FAV_TEXT || item.kind == FAV_SEPARATOR);
    if (sameShape && item.number == number && EncodeItemName(item.label) == stem) match = c;
  }
  if (!match) {
    if (!IsCanonicalStem(stem)) {
      std::string canonicalName = EncodeItemName(DecodeItemName(stem)) + NumberSuffix(number);
      std::string canonical = dir + "\\" + canonicalName;
      if (Fits(canonical) && MoveFileA(path.c_str(), canonical.c_str())) {
        stem = EncodeItemName(DecodeItemName(stem));
        path = canonical;
      }
    }
    int kind = isFolder ? FAV_SUBMENU
                        : (stem.compare(0, 3, kSeparatorText) == 0 ? FAV_SEPARATOR : FAV_TEXT);
    match = t.Insert(parent, TVI_LAST, FavItem{DecodeItemName(stem), kind, number});
    if (!match) return Fail(StoreError::kFileOperation);
  }
  t.SetNumber(match, number);
  return isFolder ? RefreshLevel(match, path, linkMode) : true;
}

bool FavoritesStore::Renumber(HTREEITEM parent) {
  lastError_ = StoreError::kNone;
  FavTree t(tree_);
  std::vector<HTREEITEM> children = t.Children(parent);
  if (children.size() > size_t(kMaxLevelItems)) return Fail(StoreError::kLevelFull);
  std::string folder;
  if (!GetItemPath(children.empty() ? parent : children.front(), nullptr, &folder))
    return Fail(StoreError::kPathTooLong);

  std::vector<FavItem> level;
  std::vector<RenumberEntry> entries;
  for (HTREEITEM c : children) {
    level.push_back(t.Get(c));
    entries.push_back(RenumberEntry{EncodeItemName(level.back().label), level.back().kind,
                                    level.back().number});
  }
  std::vector<RenameStep> steps;
  if (!PlanRenumber(entries, &steps)) return Fail(StoreError::kNoFreeName);

  bool ok = true;
  {
    WatchPause pause(*this);
    if (!ExecuteRenames(folder, level, steps)) return Fail(StoreError::kFileOperation);
    for (size_t i = 0; i < children.size(); ++i) {
      if (!IsShortcutKind(level[i].kind)) {
        t.SetNumber(children[i], int(i));
      } else if (MarkShortcut((folder + entries[i].stem + ".lnk").c_str(), int(i)) == S_OK) {
        t.SetNumber(children[i], int(i));
      } else {
        ok = Fail(StoreError::kFileOperation);
      }
    }
  }
  CompileIfBlock();
  return ok;
}

bool FavoritesStore::ExecuteRenames(const std::string& folder, const std::vector<FavItem>& level,
                                    const std::vector<RenameStep>& steps) {
  auto name = [&](const RenameStep& s, int number) {
    return folder + EncodeItemName(level[s.entry].label) + NumberSuffix(number);
  };
  for (size_t done = 0; done < steps.size(); ++done) {
    if (MoveFileA(name(steps[done], steps[done].from).c_str(),
                  name(steps[done], steps[done].to).c_str()))
      continue;
    while (done-- > 0)  // back to the names the level had
      MoveFileA(name(steps[done], steps[done].to).c_str(),
                name(steps[done], steps[done].from).c_str());
    return false;
  }
  return true;
}

bool FavoritesStore::PlaceNextTo(HTREEITEM selected, Placement* place) {
  FavTree t(tree_);
  if (FavTree::IsRoot(selected)) {
    place->parent = nullptr;
    place->after = TVI_LAST;
    place->base = kProvisionalBaseAtEnd;
  } else {
    place->parent = t.Parent(selected);
    place->after = selected;
    place->base = t.Get(selected).number;
  }
  if (t.Children(place->parent).size() >= size_t(kMaxLevelItems))
    return Fail(StoreError::kLevelFull);
  std::string ignored;
  if (!GetItemPath(FavTree::IsRoot(selected) ? nullptr : selected, &ignored, &place->folder))
    return Fail(StoreError::kPathTooLong);
  return true;
}

bool FavoritesStore::PlaceInto(HTREEITEM selected, Placement* place) {
  FavTree t(tree_);
  if (FavTree::IsRoot(selected) || t.Get(selected).kind != FAV_SUBMENU)
    return PlaceNextTo(selected, place);
  place->parent = selected;
  place->after = TVI_FIRST;
  place->base = kProvisionalBaseInSubmenu;
  if (t.Children(selected).size() >= size_t(kMaxLevelItems)) return Fail(StoreError::kLevelFull);
  std::string path;
  if (!GetItemPath(selected, &path)) return Fail(StoreError::kPathTooLong);
  place->folder = path + "\\";
  return true;
}

HTREEITEM FavoritesStore::AddNewItem(const Placement& place, const FavItem& item) {
  FavTree t(tree_);
  HTREEITEM h = t.Insert(place.parent, place.after, item);
  if (!h) {
    Fail(StoreError::kFileOperation);
    return nullptr;
  }
  bool renumbered = Renumber(place.parent);
  t.Select(h);
  if (!renumbered) return h;  // on disk and shown; its number waits for the next renumber
  lastError_ = StoreError::kNone;
  return h;
}

HTREEITEM FavoritesStore::CreateSeparator(HTREEITEM selected) {
  lastError_ = StoreError::kNone;
  Placement place;
  if (!PlaceNextTo(selected, &place)) return nullptr;
  WatchPause pause(*this);
  for (int n : ProvisionalNumbers(place.base)) {
    std::string path = place.folder + kSeparatorText + NumberSuffix(n);
    if (!Fits(path)) {
      Fail(StoreError::kPathTooLong);
      return nullptr;
    }
    if (WriteNewTextFile(path, kSeparatorText))
      return AddNewItem(place, FavItem{kSeparatorText, FAV_SEPARATOR, n});
  }
  Fail(StoreError::kNoFreeName);
  return nullptr;
}

HTREEITEM FavoritesStore::CreateSubmenu(HTREEITEM selected) {
  lastError_ = StoreError::kNone;
  std::string label = framework::LoadResString(IDS_NEW_SUBMENU);
  if (label.empty()) label = "New submenu";
  Placement place;
  if (!PlaceNextTo(selected, &place)) return nullptr;
  WatchPause pause(*this);
  for (int n : ProvisionalNumbers(place.base)) {
    std::string path = place.folder + EncodeItemName(label) + NumberSuffix(n);
    if (!Fits(path)) {
      Fail(StoreError::kPathTooLong);
      return nullptr;
    }
    if (!CreateDirectoryA(path.c_str(), nullptr)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      Fail(StoreError::kFileOperation);
      return nullptr;
    }
    HTREEITEM h = AddNewItem(place, FavItem{label, FAV_SUBMENU, n});
    if (h) TreeView_EditLabel(tree_, h);
    return h;
  }
  Fail(StoreError::kNoFreeName);
  return nullptr;
}

HTREEITEM FavoritesStore::CreateFavorite(const std::string& name, const std::string& target,
                                         HTREEITEM selected) {
  lastError_ = StoreError::kNone;
  if (name.empty() || target.empty() || target.size() > kMaxPathChars) {
    Fail(StoreError::kBadRequest);
    return nullptr;
  }
  if (RefuseLostCharacters(target)) return nullptr;
  int kind = IsFolder(target.c_str()) ? FAV_FOLDER : (Exists(target) ? FAV_FILE : FAV_TEXT);
  Placement place;
  if (!PlaceInto(selected, &place)) return nullptr;
  std::vector<int> numbers = ProvisionalNumbers(place.base);
  WatchPause pause(*this);

  if (kind == FAV_TEXT) {
    for (int n : numbers) {
      std::string path = place.folder + EncodeItemName(name) + NumberSuffix(n);
      if (!Fits(path)) break;
      if (WriteNewTextFile(path, target)) return AddNewItem(place, FavItem{name, kind, n});
      if (!Exists(path)) {  // not a taken name: one the file system refuses
        Fail(StoreError::kFileOperation);
        return nullptr;
      }
    }
  } else {
    for (int attempt = 0; attempt < kShortcutNameAttempts; ++attempt) {
      std::string label = NumberedLabel(name, attempt);
      std::string path = place.folder + EncodeItemName(label) + ".lnk";
      if (!Fits(path)) break;
      if (Exists(path)) continue;
      if (CreateShortcut(target.c_str(), path.c_str(), nullptr) != S_OK) {
        Fail(StoreError::kFileOperation);
        return nullptr;
      }
      return AddNewItem(place, FavItem{label, kind, numbers.front()});
    }
  }
  // Out of the loop: a path too long, or every name taken.
  std::string shortest = place.folder + EncodeItemName(name) + NumberSuffix(0);
  Fail(Fits(shortest) ? StoreError::kNoFreeName : StoreError::kPathTooLong);
  return nullptr;
}

bool FavoritesStore::RenameItem(HTREEITEM item, const std::string& newLabel) {
  lastError_ = StoreError::kNone;
  if (FavTree::IsRoot(item) || newLabel.empty()) return Fail(StoreError::kBadRequest);
  FavTree t(tree_);
  FavItem old = t.Get(item);
  std::string oldPath, folder;
  if (!GetItemPath(item, &oldPath, &folder)) return Fail(StoreError::kPathTooLong);
  std::string newPath = folder + ItemFileName(newLabel, old.kind, old.number);
  if (!Fits(newPath) ||
      LongestPathWithin(item) + newPath.size() > oldPath.size() + kMaxPathChars)
    return Fail(StoreError::kPathTooLong);

  WatchPause pause(*this);
  if (!MoveFileA(oldPath.c_str(), newPath.c_str())) return Fail(StoreError::kFileOperation);
  t.SetLabel(item, newLabel);
  return true;
}

HTREEITEM FavoritesStore::MoveItem(HTREEITEM newParent, HTREEITEM item, HTREEITEM insertAfter) {
  lastError_ = StoreError::kNone;
  FavTree t(tree_);
  if (FavTree::IsRoot(newParent)) newParent = nullptr;
  StoreError error = StoreError::kNone;
  if (FavTree::IsRoot(item) || (newParent && t.IsWithin(newParent, item)) ||
      (newParent && t.Get(newParent).kind != FAV_SUBMENU)) {
    error = StoreError::kBadRequest;
  } else if (newParent != t.Parent(item)) {
    std::string oldPath, newFolder = root_ + "\\";
    GetItemPath(item, &oldPath);
    if (newParent) {
      GetItemPath(newParent, &newFolder);
      newFolder += "\\";
    }
    // The item keeps its name: stem and number (or .lnk).
    std::string newPath = newFolder + oldPath.substr(oldPath.rfind('\\') + 1);
    WatchPause pause(*this);
    if (t.Children(newParent).size() >= size_t(kMaxLevelItems)) {
      error = StoreError::kLevelFull;
    } else if (!Fits(newPath) ||
               LongestPathWithin(item) + newPath.size() > oldPath.size() + kMaxPathChars) {
      error = StoreError::kPathTooLong;
    } else if (!MoveFileA(oldPath.c_str(), newPath.c_str())) {
      error = StoreError::kFileOperation;
    }
  }
  if (error != StoreError::kNone) {
    Fail(error);
    ReportMoveFailed();
    return nullptr;
  }
  HTREEITEM copy = t.CopySubtree(item, newParent, insertAfter ? insertAfter : TVI_LAST);
  t.Select(copy);
  t.Remove(item);
  return copy;
}

bool FavoritesStore::EditItem(HTREEITEM item, const std::string& newName,
                              const std::string& newTarget) {
  lastError_ = StoreError::kNone;
  FavTree t(tree_);
  FavItem old = t.Get(item);
  if (FavTree::IsRoot(item) || newName.empty() || newTarget.empty() ||
      !(old.kind == FAV_FOLDER || old.kind == FAV_FILE || old.kind == FAV_TEXT))
    return Fail(StoreError::kBadRequest);
  if (RefuseLostCharacters(newTarget)) return false;

  std::string oldTarget;
  if (ReadTarget(item, &oldTarget) && oldTarget == newTarget)
    return newName == old.label || RenameItem(item, newName);

  int kind = IsFolder(newTarget.c_str()) ? FAV_FOLDER : (Exists(newTarget) ? FAV_FILE : FAV_TEXT);
  if (newTarget.size() > (kind == FAV_TEXT ? kTextTargetMax : kMaxPathChars))
    return Fail(StoreError::kBadRequest);
  std::string oldPath, folder;
  if (!GetItemPath(item, &oldPath, &folder)) return Fail(StoreError::kPathTooLong);
  std::string newPath = folder + ItemFileName(newName, kind, old.number);
  if (!Fits(newPath)) return Fail(StoreError::kPathTooLong);

  auto make = [&](const std::string& temp) {
    if (kind == FAV_TEXT) return WriteNewTextFile(temp, newTarget);
    // A shortcut keeps its arguments, working folder and icon.
    if (IsShortcutKind(old.kind) &&
        CopyShortcut(oldPath.c_str(), newTarget.c_str(), temp.c_str()) == S_OK)
      return true;
    return CreateShortcut(newTarget.c_str(), temp.c_str(), nullptr) == S_OK;
  };
  WatchPause pause(*this);
  if (!ReplaceFile(folder, oldPath, newPath, make)) return false;
  t.SetLabel(item, newName);
  t.SetKind(item, kind);
  Renumber(t.Parent(item));
  lastError_ = StoreError::kNone;  // the edit is done; a number waits for the next renumber
  return true;
}

// Every step is checked, and the old file is never gone before the new one
// is in place: should the program stop half-way, the reload puts the old
// file back (RecoverInterruptedEdits).
bool FavoritesStore::ReplaceFile(const std::string& folder, const std::string& oldPath,
                                 const std::string& newPath,
                                 const std::function<bool(const std::string&)>& make) {
  uint32_t id = NextEditId();
  std::string temp = folder + EditTempName(id);
  std::string backup = folder + EditBackupName(oldPath.substr(folder.size()), id);
  if (!Fits(temp) || !Fits(backup)) return Fail(StoreError::kPathTooLong);
  if (Exists(temp) || Exists(backup)) return Fail(StoreError::kFileOperation);
  if (!make(temp)) {
    DeleteFileA(temp.c_str());  // ours, if anything was written
    return Fail(StoreError::kFileOperation);
  }
  if (!MoveFileA(oldPath.c_str(), backup.c_str())) {
    DeleteFileA(temp.c_str());
    return Fail(StoreError::kFileOperation);
  }
  if (!MoveFileA(temp.c_str(), newPath.c_str())) {
    // Should the way back fail too, the backup stays for the reload.
    MoveFileA(backup.c_str(), oldPath.c_str());
    DeleteFileA(temp.c_str());
    return Fail(StoreError::kFileOperation);
  }
  // A backup that cannot go now comes back at the next reload: nothing is lost.
  DeleteFileA(backup.c_str());
  return true;
}

bool FavoritesStore::DeleteItem(HTREEITEM item) {
  lastError_ = StoreError::kNone;
  if (FavTree::IsRoot(item)) return Fail(StoreError::kBadRequest);
  std::string path;
  if (!GetItemPath(item, &path)) return Fail(StoreError::kPathTooLong);
  FavTree t(tree_);
  // The watcher and the tree's deferred work wait while the user is asked.
  WatchPause pause(*this);
  if (!Delete(path, t.Get(item).label)) return false;
  t.Remove(item);
  return true;
}

bool FavoritesStore::DeleteAll(bool permanentAgreed) {
  lastError_ = StoreError::kNone;
  WatchPause pause(*this);
  bool recycle = HasRecycleBin();
  if (!recycle && !permanentAgreed) return Fail(StoreError::kNoRecycleBin);
  // A pattern that matches nothing fails harmlessly; the reload shows what is left.
  for (const char* pattern : {"\\*.QZ*", "\\*.lnk"}) {
    std::string path = root_ + pattern;
    if (recycle)
      RecycleOrMove(path.c_str(), nullptr);
    else
      DeleteForGood(path.c_str());
  }
  return Refresh(nullptr, nullptr, 0);
}

bool FavoritesStore::RemoveByName(const std::string& label, const std::string& folder) {
  lastError_ = StoreError::kNone;
  FavTree t(tree_);
  for (HTREEITEM c = t.FirstChild(nullptr); c; c = t.Next(c)) {
    FavItem item = t.Get(c);
    if (item.label != label || !(IsShortcutKind(item.kind) || item.kind == FAV_TEXT)) continue;
    std::string path;
    if (!GetItemPath(c, &path) || !SameFolder(LeafTableString(path, item.kind), folder)) continue;
    bool deleted = DeleteItem(c);
    CompileIfBlock();
    return deleted;
  }
  return Fail(StoreError::kBadRequest);
}

}  // namespace trv
