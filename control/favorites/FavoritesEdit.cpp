// Creating, renaming, moving and editing favourites.
#include "FavoritesStore.h"

#include "Dialog.h"
#include "Shortcuts.h"
#include "StoreFiles.h"
#include "resource_ids.h"

namespace trv {
using namespace storefs;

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

}  // namespace trv
