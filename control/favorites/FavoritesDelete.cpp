// Deleting favourites: what the user deletes, and what a reload cleans up.
#include "FavoritesStore.h"

#include "FileGate.h"
#include "MenuRegion.h"
#include "StoreFiles.h"

namespace trv {
using namespace storefs;

bool FavoritesStore::HasRecycleBin() const {
  return gate::RecycleBinKeeps(root_ + "\\") == gate::BinAnswer::kKeeps;
}

bool FavoritesStore::Delete(const std::string& path, const std::string& label) {
  bool askedForGood = false;
  gate::Removal removal = gate::RemoveAsked(path, [&] {
    askedForGood = true;
    return ConfirmPermanentDelete(label);
  });
  lastDeleteRecycled_ = removal == gate::Removal::kRemoved && !askedForGood;
  if (removal == gate::Removal::kKept) return Fail(StoreError::kNoRecycleBin);
  return removal == gate::Removal::kRemoved ? true : Fail(StoreError::kFileOperation);
}

// Where the Recycle Bin would not keep it, it stays: no one asked for it to go.
bool FavoritesStore::CleanUp(const std::string& path) {
  return gate::RemoveUnasked(path) != gate::Removal::kFailed;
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
  if (!permanentAgreed && !HasRecycleBin()) return Fail(StoreError::kNoRecycleBin);
  bool ok = true;
  for (const DirEntry& e : ListFolder(root_)) {
    if (!MatchesNumberedPattern(e.name) && !ParseShortcutName(e.name, nullptr)) continue;
    // One the Recycle Bin would not keep goes only when the caller's question said so.
    switch (gate::RemoveAsked(root_ + "\\" + e.name, [&] { return permanentAgreed; })) {
      case gate::Removal::kRemoved:
        break;
      case gate::Removal::kKept:
        ok = Fail(StoreError::kNoRecycleBin);
        break;
      case gate::Removal::kFailed:
        ok = Fail(StoreError::kFileOperation);
        break;
    }
  }
  StoreError error = lastError_;
  bool loaded = Refresh(nullptr, nullptr, 0);  // shows what is left
  if (!ok) return Fail(error);
  return loaded;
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
