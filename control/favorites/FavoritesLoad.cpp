// Loading: a level is read from its folder (recovering what an interrupted
// edit left behind), numbered where a name lacks its number, and mirrored
// into the tree.
#include "FavoritesStore.h"

#include "Shortcuts.h"
#include "StoreFiles.h"

namespace trv {
using namespace storefs;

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

}  // namespace trv
