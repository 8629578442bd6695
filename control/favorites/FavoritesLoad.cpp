// Loading: a level is read from its folder (recovering what an interrupted
// edit left behind), numbered where a name lacks its number, and mirrored
// into the tree.
#include "FavoritesStore.h"

#include "FileGate.h"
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
  bool ok = RecoverInterruptedRenumbers(dir);
  ok = RecoverInterruptedEdits(dir) && ok;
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

// An edit's temporary goes only after it took the place of the old file
// (ReplaceFile): a backup with its temporary beside it is an edit that did
// not finish and goes back; one without is what a finished edit left, and
// is discarded; a temporary alone is an edit that never began, and goes
// where the Recycle Bin keeps it (it is cleaned up, as a file no user asked
// to remove).
bool FavoritesStore::RecoverInterruptedEdits(const std::string& dir) {
  bool ok = true;
  std::vector<DirEntry> entries = ListFolder(dir);
  for (const DirEntry& e : entries) {
    std::string path = dir + "\\" + e.name, kept;
    if (e.isFolder || !ParseEditBackupName(e.name, &kept)) continue;
    std::string original = dir + "\\" + kept;
    std::string temp = dir + "\\" + e.name.substr(kept.size() + 1) + ".new";
    if (!IsEditTempName(temp.substr(dir.size() + 1)) || !Exists(temp)) {
      ok = DiscardBackup(path, false, false) && ok;
    } else if (!Exists(original)) {
      ok = gate::Rename(path, original) && ok;
    } else {
      ok = CleanUp(path) && ok;  // a file of that name came meanwhile: the backup waits in the bin
    }
  }
  // Temporaries last: a backup above needed its own to be seen.
  for (const DirEntry& e : entries) {
    std::string path = dir + "\\" + e.name, kept;
    if (e.isFolder || !IsEditTempName(e.name)) continue;
    bool backupLeft = false;
    for (const DirEntry& b : ListFolder(dir))
      if (ParseEditBackupName(b.name, &kept) && b.name.substr(kept.size() + 1) + ".new" == e.name)
        backupLeft = true;
    if (!backupLeft) ok = CleanUp(path) && ok;
  }
  if (!ok) lastError_ = StoreError::kFileOperation;
  return ok;
}

// Our own backup of the user's old file, after the edit took its place. It
// carries the user's attributes: a read-only one is made writable first, or
// it would not go. What the new file did not keep of it goes only to the
// Recycle Bin, or for good when the user agreed.
bool FavoritesStore::DiscardBackup(const std::string& backup, bool keepsAll, bool agreed) {
  DWORD attributes = GetFileAttributesA(backup.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      !gate::Change("attributes", backup, [&] {
        return SetFileAttributesA(backup.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
      }))
    return Fail(StoreError::kFileOperation);
  if (keepsAll) return gate::DeleteOwnFile(backup) ? true : Fail(StoreError::kFileOperation);
  gate::Removal removal = gate::RemoveAsked(backup, [agreed] { return agreed; });
  return removal != gate::Removal::kFailed ? true : Fail(StoreError::kFileOperation);
}

bool FavoritesStore::NumberFolder(const std::string& dir, const std::string& name) {
  std::string from = dir + "\\" + name;
  for (int attempt = 0; attempt < kFolderRenameAttempts; ++attempt) {
    std::string to = dir + "\\" + NumberedFolderName(name, attempt);
    if (!Fits(to)) return Fail(StoreError::kPathTooLong);
    if (gate::Rename(from, to)) return true;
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
    if (linkMode == 2 && (!Fits(text) || !gate::WriteNewFile(text, target))) {
      ok = Fail(StoreError::kFileOperation);
    } else if (Delete(path, DecodeItemName(stem))) {
      if (match) t.Remove(match);
      return true;
    } else {
      if (linkMode == 2) gate::DeleteOwnFile(text);  // made just now: the shortcut stays instead
      if (lastError_ != StoreError::kNoRecycleBin) ok = false;
    }
  }

  bool isNew = !match;
  if (isNew) {
    if (!IsCanonicalStem(stem)) {
      std::string canonical = dir + "\\" + EncodeItemName(DecodeItemName(stem)) + ".lnk";
      if (Fits(canonical) && gate::Rename(path, canonical))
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
      if (Fits(canonical) && gate::Rename(path, canonical)) {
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
