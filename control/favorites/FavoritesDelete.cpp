// Deleting favourites: what the user deletes, and what a reload cleans up.
#include "FavoritesStore.h"

#include "MenuRegion.h"
#include "StoreFiles.h"

namespace trv {
using namespace storefs;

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
