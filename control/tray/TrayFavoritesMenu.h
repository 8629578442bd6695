// The tray icon's left-click menu: the compiled favourites menu (the one the
// hook library shows in file dialogs) with the recent folders as a submenu
// before the closing entry.
//
// The menu and everything a chosen id opens come from copies taken while the
// menu is built: the compiled region right after the compile, the recent
// list after the Windows import. Other processes may rewrite the shared
// block while the menu is up; the chosen item still opens what it showed.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MenuRegion.h"
#include "SharedBlock.h"
#include "TrayMenuCore.h"

class TrayFavoritesMenu {
 public:
  // Compiles the favourites into the block; returns the template length,
  // 0 when nothing was compiled.
  typedef std::function<uint32_t(trv::SharedBlock*)> CompileFn;

  TrayFavoritesMenu() = default;
  ~TrayFavoritesMenu();
  TrayFavoritesMenu(const TrayFavoritesMenu&) = delete;
  TrayFavoritesMenu& operator=(const TrayFavoritesMenu&) = delete;

  // Compiles, loads the menu and adds the recent submenu (labelled with
  // string 32823) when the block's list has entries, after refreshing it
  // from the Windows recent list (when RecentFromWin asks for it). False,
  // with nothing to show, when the compile fails, the compiled region does
  // not check out, or the menu loader fails.
  bool Build(trv::SharedBlock* block, const CompileFn& compile);

  // The favourites pop-up; its first item is the default one.
  HMENU menu() const { return favorites_; }
  // The recent submenu, null when the list was empty.
  HMENU recentMenu() const { return recent_; }
  uint32_t recentBase() const { return recentBase_; }
  int recentCount() const { return (int)recentDirs_.size(); }

  // Tracks the menu at `at`, owned by `owner`; the chosen id, 0 when dismissed.
  UINT Track(HWND owner, POINT at) const;

  trv::TrayCommand Classify(UINT id) const;
  // What a kRecent or kFavorite command stands for; false when there is nothing.
  bool RecentFolder(uint32_t index, std::string* path) const;
  bool FavoriteTarget(uint32_t offset, std::string* target) const;

 private:
  void AddRecentMenu(trv::SharedBlock* block);

  trv::CompiledMenuCopy compiled_;  // the menu and the targets come from this copy
  std::vector<std::string> recentDirs_;
  uint32_t recentBase_ = 0;
  HMENU bar_ = nullptr;  // owns the favourites menu and, through it, the recent one
  HMENU favorites_ = nullptr;
  HMENU recent_ = nullptr;
};
