// Renumbering a level: its numbered names follow the display order.
#include "FavoritesStore.h"

#include "Shortcuts.h"
#include "StoreFiles.h"

namespace trv {
using namespace storefs;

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

}  // namespace trv
