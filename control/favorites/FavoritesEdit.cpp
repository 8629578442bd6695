// Creating, renaming, moving and editing favourites.
#include "FavoritesStore.h"

#include <algorithm>

#include "Dialog.h"
#include "FileGate.h"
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

// The number tried first is the one that shows the new item in its place
// at once (NumberForPlace); then the provisional ones.
std::vector<int> FavoritesStore::NumbersFor(const Placement& place) {
  std::vector<int> numbers = ProvisionalNumbers(place.base);
  int chosen = 0;
  if (NumberForPlace(place.parent, place.after, &chosen)) {
    numbers.erase(std::remove(numbers.begin(), numbers.end(), chosen), numbers.end());
    numbers.insert(numbers.begin(), chosen);
  }
  lastError_ = StoreError::kNone;  // without it the provisional numbers serve
  return numbers;
}

HTREEITEM FavoritesStore::CreateSeparator(HTREEITEM selected) {
  lastError_ = StoreError::kNone;
  Placement place;
  if (!PlaceNextTo(selected, &place)) return nullptr;
  WatchPause pause(*this);
  for (int n : NumbersFor(place)) {
    std::string path = place.folder + kSeparatorText + NumberSuffix(n);
    if (!Fits(path)) {
      Fail(StoreError::kPathTooLong);
      return nullptr;
    }
    if (gate::WriteNewFile(path, kSeparatorText))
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
  for (int n : NumbersFor(place)) {
    std::string path = place.folder + EncodeItemName(label) + NumberSuffix(n);
    if (!Fits(path)) {
      Fail(StoreError::kPathTooLong);
      return nullptr;
    }
    if (!gate::MakeFolder(path)) {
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
  WatchPause pause(*this);
  std::vector<int> numbers = NumbersFor(place);

  if (kind == FAV_TEXT) {
    // Written whole under a name of our own first: a stop half-way leaves
    // no favourite without its target (the reload cleans the temporary up).
    std::string temp = place.folder + EditTempName(NextEditId());
    if (!Fits(temp) || !gate::WriteNewFile(temp, target)) {
      Fail(Fits(temp) ? StoreError::kFileOperation : StoreError::kPathTooLong);
      return nullptr;
    }
    for (int n : numbers) {
      std::string path = place.folder + EncodeItemName(name) + NumberSuffix(n);
      if (!Fits(path)) break;
      if (gate::Rename(temp, path)) return AddNewItem(place, FavItem{name, kind, n});
      if (!Exists(path)) {  // not a taken name: one the file system refuses
        gate::DeleteOwnFile(temp);
        Fail(StoreError::kFileOperation);
        return nullptr;
      }
    }
    gate::DeleteOwnFile(temp);
  } else {
    for (int attempt = 0; attempt < kShortcutNameAttempts; ++attempt) {
      std::string label = NumberedLabel(name, attempt);
      std::string path = place.folder + EncodeItemName(label) + ".lnk";
      if (!Fits(path)) break;
      if (Exists(path)) continue;
      // Its number from the start, so that a stop before the renumber keeps its place.
      std::string mark = std::string(kShortcutMarker) + " " + std::to_string(numbers.front());
      if (CreateShortcut(target.c_str(), path.c_str(), mark.c_str()) != S_OK) {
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
  if (!gate::Rename(oldPath, newPath)) return Fail(StoreError::kFileOperation);
  t.SetLabel(item, newLabel);
  return true;
}

// The number a numbered entry takes in its new level, so that the level
// shows it where it goes even before the caller's renumber: a free number
// between its neighbours, else the one its place gets after a renumber
// that leaves that number free.
bool FavoritesStore::NumberForPlace(HTREEITEM parent, HTREEITEM insertAfter, int* number) {
  FavTree t(tree_);
  std::vector<HTREEITEM> children = t.Children(parent);
  size_t place = children.size();
  if (insertAfter == TVI_FIRST) {
    place = 0;
  } else if (insertAfter && insertAfter != TVI_LAST) {
    auto it = std::find(children.begin(), children.end(), insertAfter);
    if (it != children.end()) place = size_t(it - children.begin()) + 1;
  }
  int low = place > 0 ? t.Get(children[place - 1]).number + 1 : 0;
  int high = place < children.size() ? t.Get(children[place]).number - 1 : kMaxLevelItems - 1;
  if (low <= high) {
    *number = low;
    return true;
  }
  *number = int(place);
  return Renumber(parent, int(place));
}

HTREEITEM FavoritesStore::MoveItem(HTREEITEM newParent, HTREEITEM item, HTREEITEM insertAfter) {
  lastError_ = StoreError::kNone;
  FavTree t(tree_);
  if (FavTree::IsRoot(newParent)) newParent = nullptr;
  StoreError error = StoreError::kNone;
  FavItem moving = FavTree::IsRoot(item) ? FavItem{} : t.Get(item);
  bool numbered = false;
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
    WatchPause pause(*this);
    // A shortcut keeps its name; a numbered entry its stem, with a number
    // for its new place.
    numbered = !IsShortcutKind(moving.kind);
    std::string newPath = newFolder + oldPath.substr(oldPath.rfind('\\') + 1);
    if (t.Children(newParent).size() >= size_t(kMaxLevelItems)) {
      error = StoreError::kLevelFull;
    } else if (!Fits(newPath) ||
               LongestPathWithin(item) + newPath.size() > oldPath.size() + kMaxPathChars) {
      error = StoreError::kPathTooLong;
    } else if (numbered && !NumberForPlace(newParent, insertAfter, &moving.number)) {
      error = StoreError::kFileOperation;
    } else if (!gate::Rename(oldPath, numbered ? newFolder + ItemFileName(moving.label,
                                                                          moving.kind,
                                                                          moving.number)
                                               : newPath)) {
      error = StoreError::kFileOperation;
    }
  }
  if (error != StoreError::kNone) {
    Fail(error);
    ReportMoveFailed();
    return nullptr;
  }
  HTREEITEM copy = t.CopySubtree(item, newParent, insertAfter ? insertAfter : TVI_LAST);
  if (numbered) t.SetNumber(copy, moving.number);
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
  // A target on a drive that is out or a share that does not answer is not
  // missing: a shortcut stays a shortcut, with all it holds.
  if (kind == FAV_TEXT && IsShortcutKind(old.kind) &&
      ProbePath(newTarget.c_str()) == PathState::kUnknown)
    kind = old.kind;
  if (newTarget.size() > (kind == FAV_TEXT ? kTextTargetMax : kMaxPathChars))
    return Fail(StoreError::kBadRequest);
  std::string oldPath, folder;
  if (!GetItemPath(item, &oldPath, &folder)) return Fail(StoreError::kPathTooLong);
  std::string newPath = folder + ItemFileName(newName, kind, old.number);
  if (!Fits(newPath)) return Fail(StoreError::kPathTooLong);

  auto make = [&](const std::string& temp, bool* keepsAll) {
    // What a shortcut holds besides its target (arguments, working folder,
    // icon) is kept only by a shortcut copied from it.
    *keepsAll = !IsShortcutKind(old.kind);
    if (kind == FAV_TEXT) return gate::WriteNewFile(temp, newTarget);
    if (IsShortcutKind(old.kind) &&
        CopyShortcut(oldPath.c_str(), newTarget.c_str(), temp.c_str()) == S_OK) {
      *keepsAll = true;
      return true;
    }
    std::string mark = std::string(kShortcutMarker) + " " + std::to_string(old.number);
    return CreateShortcut(newTarget.c_str(), temp.c_str(), mark.c_str()) == S_OK;
  };
  WatchPause pause(*this);
  if (!ReplaceFile(folder, oldPath, newPath, old.label, make)) return false;
  t.SetLabel(item, newName);
  t.SetKind(item, kind);
  Renumber(t.Parent(item));
  lastError_ = StoreError::kNone;  // the edit is done; a number waits for the next renumber
  return true;
}

// The old file is never gone before the new one is in place, and the
// temporary goes only after that: should the program stop half-way, the
// reload puts the backup back while the temporary is there, and else
// discards it (RecoverInterruptedEdits).
bool FavoritesStore::ReplaceFile(const std::string& folder, const std::string& oldPath,
                                 const std::string& newPath, const std::string& label,
                                 const MakeReplacement& make) {
  uint32_t id = NextEditId();
  std::string temp = folder + EditTempName(id);
  std::string backup = folder + EditBackupName(oldPath.substr(folder.size()), id);
  if (!Fits(temp) || !Fits(backup)) return Fail(StoreError::kPathTooLong);
  if (Exists(temp) || Exists(backup)) return Fail(StoreError::kFileOperation);
  bool keepsAll = true;
  if (!make(temp, &keepsAll)) {
    if (Exists(temp)) gate::DeleteOwnFile(temp);  // ours, if anything was written
    return Fail(StoreError::kFileOperation);
  }
  // What the new file does not keep of the old one must be there to be got
  // back: the old file goes to the Recycle Bin, or for good on the user's yes.
  bool forGood = false;
  if (!keepsAll && gate::RecycleBinKeeps(oldPath) != gate::BinAnswer::kKeeps) {
    forGood = ConfirmPermanentDelete(label);
    if (!forGood) {
      gate::DeleteOwnFile(temp);
      return Fail(StoreError::kNoRecycleBin);
    }
  }
  if (!gate::Rename(oldPath, backup)) {
    gate::DeleteOwnFile(temp);
    return Fail(StoreError::kFileOperation);
  }
  if (!gate::Rename(temp, newPath)) {
    // Should the way back fail too, backup and temporary stay for the reload.
    if (gate::Rename(backup, oldPath)) gate::DeleteOwnFile(temp);
    return Fail(StoreError::kFileOperation);
  }
  // Done. A backup that cannot go now is discarded by the next reload.
  DiscardBackup(backup, keepsAll, forGood);
  return true;
}

}  // namespace trv
