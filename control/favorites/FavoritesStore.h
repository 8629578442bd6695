// The favourites store: files and folders in the favourites root (the
// configuration folder), mirrored by the hierarchy in a tree-view control
// (see FavTree.h for how items carry label, kind and number; FavNames.h for
// the names on disk). Every operation changes the disk first and the
// hierarchy after, so that both agree; an operation that fails leaves both as
// they were and tells why through lastError().
//
// The favourites tree control builds on this class: it overrides
// EnableChangeWatch (its folder watcher) and may override ReportMoveFailed,
// ConfirmPermanentDelete and ReportLostCharacters.
//
// Deleting: what the user deletes goes to the Recycle Bin; where the Recycle
// Bin would not keep it (a network share, a removable drive, a bin that is
// off or too small) the user is asked first, and the file is deleted for
// good only on yes. What the store removes on its own (a reload's clean-up)
// goes only where the Recycle Bin keeps it, and stays as it is elsewhere.
// Every change on disk is a step of the file gate (FileGate.h).
// Operations run on the UI thread; COM must be initialised there (shortcuts
// are shell-link objects).
//
// Paths are at most 259 characters, a level holds at most 256 numbered items
// and every retry loop is bounded: an operation that would pass a limit does
// nothing and fails.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "FavNames.h"
#include "FavTree.h"
#include "SharedBlock.h"

namespace trv {

enum class StoreError {
  kNone,
  kFileOperation,  // the file system refused: name taken, invalid character, no access
  kNoFreeName,     // every number or " n" suffix for the new name is taken
  kLevelFull,      // the level already holds 256 items
  kPathTooLong,    // a path would pass 259 characters
  kBadRequest,     // empty label, the root, a kind the operation does not take
  kNoRecycleBin,   // the Recycle Bin cannot take it and deleting it for good was not agreed
  kLostCharacters, // the target holds characters the ANSI code page could not represent
};

class FavoritesStore {
 public:
  // Creates (or opens) mutex R, which guards the compiled menu.
  FavoritesStore();
  virtual ~FavoritesStore();
  FavoritesStore(const FavoritesStore&) = delete;
  FavoritesStore& operator=(const FavoritesStore&) = delete;

  // The tree-view control that holds the hierarchy.
  void Attach(HWND tree) { tree_ = tree; }
  HWND tree() const { return tree_; }
  // The favourites root, with or without a trailing backslash.
  void SetRoot(const std::string& root);
  const std::string& root() const { return root_; }  // without the trailing backslash
  // Where the program keeps its shared-block pointer: after every change the
  // menu is compiled into *block when it is set (hooks installed). Null: never.
  void SetBlockSource(SharedBlock* const* block) { block_ = block; }
  HANDLE menuMutex() const { return menuMutex_; }

  StoreError lastError() const { return lastError_; }
  // Whether the Recycle Bin keeps what is deleted from the root (the drive's
  // bin is on and large enough for all of it).
  bool HasRecycleBin() const;

  // Full path of item's file or folder, and the folder that holds it (with
  // its trailing backslash). The root (null or a pseudo-handle) gives the root
  // path with a backslash for both. False when a path passes 259 characters.
  bool GetItemPath(HTREEITEM item, std::string* path, std::string* folder = nullptr) const;
  // The target of a shortcut or text favourite as the item dialog shows it:
  // the shortcut's path (empty for a shell object without one), the text's
  // first line (up to 279 characters). False when the file cannot be read.
  bool ReadTarget(HTREEITEM item, std::string* target) const;

  // Loads or reloads parent's level from folder (the item's own folder when
  // null) and, recursively, its submenus: unnumbered sub-folders get a
  // number, stale items go, shortcuts and numbered entries are read, and the
  // level is sorted by number. linkMode: 0 as they are; 1 resolve shortcuts;
  // 2 as 1 and dead shortcuts become text favourites; 3 as 1 and dead
  // shortcuts are deleted (to the Recycle Bin). A shortcut is dead only when
  // its target's drive or share answers and the target is not there. A
  // shortcut that cannot be read is shown all the same (a file shortcut).
  // What an interrupted edit or renumber left is put back or finished first.
  // False when something could not be loaded, named or recovered (it is then
  // left as it is on disk).
  bool Refresh(HTREEITEM parent = nullptr, const char* folder = nullptr, int linkMode = 0);
  // Numbers parent's children 0, 1, 2, ... in display order, on disk and in
  // the tree; a stop half-way is undone or finished by the next reload.
  bool Renumber(HTREEITEM parent);

  // New items next to `selected` (at the end of the root when null); the new
  // item is selected. CreateSubmenu also starts editing its label.
  HTREEITEM CreateSeparator(HTREEITEM selected);
  HTREEITEM CreateSubmenu(HTREEITEM selected);
  // A favourite for target: a folder or file shortcut when target exists,
  // else a text favourite. Into `selected` when it is a submenu, else after it.
  // A taken shortcut name gets " 1", " 2", ... on disk and in its label.
  // A target with characters the code page lost is refused (ReportLostCharacters).
  HTREEITEM CreateFavorite(const std::string& name, const std::string& target, HTREEITEM selected);

  // The item keeps its number; the menu shows the new label at the next compile.
  bool RenameItem(HTREEITEM item, const std::string& newLabel);
  // Moves item under newParent after insertAfter (a sibling, TVI_FIRST or
  // TVI_LAST); the caller renumbers newParent. A numbered entry takes a
  // number that shows it in its place at once (the level may be renumbered
  // first to make room). Returns the moved item (a new handle), or null
  // after telling the user (ReportMoveFailed).
  HTREEITEM MoveItem(HTREEITEM newParent, HTREEITEM item, HTREEITEM insertAfter);
  // New label and target of a shortcut or text favourite. Only what changed
  // changes: a new name alone renames the file; a new target keeps a
  // shortcut's arguments, working folder and icon, and sets the kind by the
  // target (a text favourite when it surely does not exist, up to 279
  // characters; a shortcut whose new target cannot be reached now stays a
  // shortcut), refused as by CreateFavorite. The old file is kept aside
  // until the new one is in place; a shortcut that becomes a text favourite
  // goes to the Recycle Bin, or for good only on the user's yes
  // (ConfirmPermanentDelete; on no nothing changes: kNoRecycleBin).
  bool EditItem(HTREEITEM item, const std::string& newName, const std::string& newTarget);
  // To the Recycle Bin where it will keep it (asking first elsewhere); a
  // submenu with everything in it.
  bool DeleteItem(HTREEITEM item);
  // Whether the last DeleteItem that succeeded went to the Recycle Bin (else
  // it was deleted for good on the user's yes).
  bool LastDeleteRecycled() const { return lastDeleteRecycled_; }
  // Every top-level favourite to the Recycle Bin (settings.cfg stays), then a
  // reload. Where the root has no Recycle Bin nothing is deleted unless
  // `permanentAgreed` (the caller asked the user with a text that says so);
  // a favourite the bin would not keep stays unless so agreed (kNoRecycleBin).
  bool DeleteAll(bool permanentAgreed = false);
  // The hook library's "remove favourite": deletes the top-level favourite
  // labelled `label` (case-sensitive) whose target is `folder` (compared
  // without regard to case or a trailing backslash), never a submenu or
  // separator, and compiles the menu. False when there is none or it could
  // not be deleted.
  bool RemoveByName(const std::string& label, const std::string& folder);
  // The top-level favourite (shortcut or text favourite) whose target is
  // `target` by its full path (TargetPath.h: "C:\Work", "c:/work/" and
  // "C:\Other\..\Work" are one); null when there is none.
  HTREEITEM FindTopLevelTarget(const std::string& target) const;

  // Compiles the menu when a block is set (after every Refresh and Renumber).
  void CompileIfBlock();
  bool IsSharedBlock(const SharedBlock* b) const { return b && block_ && *block_ == b; }
  // A compile into the shared block found mutex R held (a folder menu is up
  // in some process): so that the menu never stays stale, the tree's timer
  // kCompileRetryTimer tries again without waiting, every half second, until
  // one gets through (RetryCompile, called by the tree on that timer).
  static constexpr UINT_PTR kCompileRetryTimer = 102;
  void RetryCompileLater() const;
  void RetryCompile();

 protected:
  // The folder watcher; the store switches it off around its own changes.
  virtual void EnableChangeWatch(bool on) {}
  // A move failed: message box with string 32774 and the stop icon.
  virtual void ReportMoveFailed();
  // Asks whether `label`, which the Recycle Bin cannot take, may be deleted
  // for good (a message box, No as default).
  virtual bool ConfirmPermanentDelete(const std::string& label);
  // An operation is changing the store (its files, its items).
  bool OperationInProgress() const { return watchPauses_ > 0; }
  // A target refused for characters the code page lost: message box naming it.
  virtual void ReportLostCharacters(const std::string& target);
  // True (and the user told) when the target holds characters the code page lost.
  bool RefuseLostCharacters(const std::string& target);

 public:
  // Keeps the watcher off while alive; nested pauses switch it once. Also
  // for the program's own writes into the root (settings.cfg), which are no
  // change of the store.
  class WatchPause {
   public:
    explicit WatchPause(FavoritesStore& store);
    ~WatchPause();

   private:
    FavoritesStore& store_;
  };

 private:
  struct Placement {
    HTREEITEM parent = nullptr;
    HTREEITEM after = TVI_LAST;
    std::string folder;  // with its trailing backslash
    int base = 0;        // provisional numbers start after this
  };

  // The compile into *block_, when set; a missed mutex R retries it later.
  void CompileIntoSharedBlock(DWORD mutexWaitMs);
  bool RefreshLevel(HTREEITEM parent, const std::string& dir, int linkMode);
  // As Renumber, numbers from freeNumber on one higher (none when negative).
  bool Renumber(HTREEITEM parent, int freeNumber);
  bool NumberForPlace(HTREEITEM parent, HTREEITEM insertAfter, int* number);
  bool NumberFolder(const std::string& dir, const std::string& name);
  void RemoveStale(HTREEITEM parent, const std::string& dir);
  bool LoadShortcut(HTREEITEM parent, const std::string& dir, const std::string& name,
                    int linkMode);
  bool LoadNumbered(HTREEITEM parent, const std::string& dir, const std::string& name,
                    bool isFolder, int linkMode);
  bool RecoverInterruptedEdits(const std::string& dir);
  // Makes the new file under the name `temp`; *keepsAll false when it keeps
  // less of the old file than the user changed (a shortcut's details).
  using MakeReplacement = std::function<bool(const std::string& temp, bool* keepsAll)>;
  // Puts the file that `make` writes in the place of oldPath (the favourite
  // `label`), as newPath in the same folder.
  bool ReplaceFile(const std::string& folder, const std::string& oldPath,
                   const std::string& newPath, const std::string& label,
                   const MakeReplacement& make);
  bool DiscardBackup(const std::string& backup, bool keepsAll, bool agreed);
  // A deletion the user asked for, and the clean-up that no user started.
  bool Delete(const std::string& path, const std::string& label);
  bool CleanUp(const std::string& path);

  bool PlaceNextTo(HTREEITEM selected, Placement* place);
  bool PlaceInto(HTREEITEM selected, Placement* place);
  HTREEITEM AddNewItem(const Placement& place, const FavItem& item);
  std::vector<int> NumbersFor(const Placement& place);
  // Longest path among item and everything below it.
  size_t LongestPathWithin(HTREEITEM item) const;
  bool Fail(StoreError error);

  HWND tree_ = nullptr;
  std::string root_;
  SharedBlock* const* block_ = nullptr;
  HANDLE menuMutex_ = nullptr;
  StoreError lastError_ = StoreError::kNone;
  int watchPauses_ = 0;
  bool lastDeleteRecycled_ = false;
};

}  // namespace trv
