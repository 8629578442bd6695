/*
 * Builds the tray pop-up, runs it and turns the chosen id back into something to open. Build has
 * to succeed first: it fills compiled_ and recentDirs_, and the lookups after it answer from these
 * alone. A folder's position in recentDirs_ is also its offset from recentBase_, which ties menu
 * ids to paths. Trouble with the recent submenu leaves the favourites usable and recentDirs_
 * empty.
 */
#include "TrayFavoritesMenu.h"

#include <cstring>

#include "Dialog.h"
#include "DisplayName.h"
#include "MenuRegion.h"
#include "RecentImport_win.h"
#include "resource_ids.h"

namespace {

constexpr UINT kClosingItemId = 1;
constexpr int kMaxMenuDepth = 130;

// Every command id of menu and its submenus.
void CollectIds(HMENU menu, int depth, std::vector<uint32_t>* ids) {
  if (depth > kMaxMenuDepth) return;
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectIds(sub, depth + 1, ids);
      continue;
    }
    UINT id = GetMenuItemID(menu, i);
    if (id != (UINT)-1) ids->push_back(id);
  }
}

}  // namespace

// DestroyMenu takes submenus along, so only one root may be destroyed. recent_ needs no branch: it
// is either attached to favorites_ or null.
TrayFavoritesMenu::~TrayFavoritesMenu() {
  if (bar_)
    DestroyMenu(bar_);
  else if (favorites_)
    DestroyMenu(favorites_);
}

bool TrayFavoritesMenu::Build(trv::SharedBlock* block, const CompileFn& compile) {
  if (!block || !compile || compile(block) == 0) return false;
  favorites_ = trv::LoadCompiledMenu(block, &compiled_);
  if (!favorites_) return false;
  if (block->nRecent != 0) AddRecentMenu(block);

  // The bar only owns the menus, so that destroying it destroys them all.
  bar_ = CreateMenu();
  // A bar without the menu owns nothing; clearing bar_ makes the destructor destroy favorites_
  // itself.
  if (bar_ && !AppendMenuA(bar_, MF_POPUP | MF_STRING, (UINT_PTR)favorites_, "R")) {
    DestroyMenu(bar_);
    bar_ = nullptr;
  }
  SetMenuDefaultItem(favorites_, 0, TRUE);
  return true;
}

void TrayFavoritesMenu::AddRecentMenu(trv::SharedBlock* block) {
  trv::ImportWindowsRecent(block);
  int count = trv::RecentEntryCount(block->nRecent, block->nMaxRecent);
  for (int i = 0; i < count; ++i) {
    const char* entry = block->recentDirs[i];
    // Bounded in case an entry lacks its terminator. Empty entries stay in the list to keep the
    // positions right; RecentFolder refuses them.
    recentDirs_.emplace_back(entry, strnlen(entry, trv::kDirLen - 1));
  }
  if (recentDirs_.empty()) return;

  std::vector<uint32_t> used;
  CollectIds(favorites_, 0, &used);
  recentBase_ = trv::ChooseRecentIdBase(used, recentCount());
  // A base of 500 with three folders gives ids 500 to 502. 0 means no base was found; clearing the
  // list brings recentCount() to 0.
  if (recentBase_ == 0) {
    recentDirs_.clear();
    return;
  }

  recent_ = CreatePopupMenu();
  if (!recent_) {
    recentDirs_.clear();
    return;
  }
  bool fullPath = block->RecentPath != 0;
  for (int i = 0; i < recentCount(); ++i) {
    char name[trv::kDisplayNameLen];
    trv::DisplayName(recentDirs_[i].c_str(), fullPath, name, sizeof name);
    AppendMenuA(recent_, MF_STRING, recentBase_ + i, name);
  }
  std::string label = framework::LoadResString(IDS_RECENT_SUBMENU);
  UINT flags = MF_POPUP | MF_STRING;
  // Goes to the end of the menu when the closing entry is not found. If that fails too, nothing
  // owns recent_, so it is destroyed here.
  if (!InsertMenuA(favorites_, kClosingItemId, MF_BYCOMMAND | flags, (UINT_PTR)recent_,
                   label.c_str()) &&
      !AppendMenuA(favorites_, flags, (UINT_PTR)recent_, label.c_str())) {
    DestroyMenu(recent_);
    recent_ = nullptr;
    recentDirs_.clear();
  }
}

UINT TrayFavoritesMenu::Track(HWND owner, POINT at) const {
  if (!favorites_) return 0;
  return (UINT)TrackPopupMenu(favorites_, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, owner,
                              nullptr);
}

trv::TrayCommand TrayFavoritesMenu::Classify(UINT id) const {
  return trv::ClassifyTrayCommand(id, recentBase_, recentCount());
}

bool TrayFavoritesMenu::RecentFolder(uint32_t index, std::string* path) const {
  if (index >= recentDirs_.size()) return false;
  *path = recentDirs_[index];
  return !path->empty();
}

bool TrayFavoritesMenu::FavoriteTarget(uint32_t offset, std::string* target) const {
  return trv::ReadPathTableString(compiled_.bytes(), compiled_.region.size() * sizeof(uint32_t),
                                  compiled_.tableOffset, offset, target);
}
