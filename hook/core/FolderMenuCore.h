// The texts and order of the folder menus: the Recent menu's items (display
// names, accelerators, optional sort that keeps each item's own folder) and
// the Favourites menu's add-or-remove item with the folder it hands to the
// control program in szTransfer. OS-free, no allocation: the hook library
// runs this inside other processes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "DisplayName.h"
#include "SharedBlock.h"

namespace trv {

constexpr uint32_t kRecentFirstId = 100;   // item id = 100 + entry index
constexpr uint32_t kAddItemId = 9;         // the inserted add-or-remove item
constexpr uint32_t kClosingItemId = 1;     // the template's last item
constexpr size_t kRecentItemTextLen = kDisplayNameLen + 3;  // "&1 " + name

// The recent list as it was when the menu was made: other processes may
// rewrite the block's list while the menu is up, and the chosen item must
// open the folder it showed.
struct RecentSnapshot {
  int count;
  char dirs[kMaxRecentDirs][kDirLen];
};

// Copies entries 0..nRecent-1, nRecent clamped to the list's capacity
// (nMaxRecent within 0..32); each entry is read within its 260 bytes.
void TakeRecentSnapshot(const SharedBlock* b, RecentSnapshot* out);

// order[k] = the entry shown at position k: the list's own order, or sorted by
// display name without regard to case (_stricmp order; equal names keep their
// list order).
void RecentMenuOrder(const RecentSnapshot& s, bool sorted, bool fullPath, int* order);

// '1'..'9' for positions 0..8, then 'A', 'B', ...
char RecentAccelerator(int position);

// The item text at a menu position: the display name, or "&<c> <name>".
void RecentItemText(const char* path, int position, bool addNum, bool fullPath, char* out,
                    size_t outSize);

// Writes `<label>: "<name>"` into transfer (transferSize bytes), the label read
// within its labelSize-byte field; cut to fit. Returns the text's length.
size_t WriteAddItemText(char* transfer, size_t transferSize, const char* label, size_t labelSize,
                        const char* name);

// Puts folder right after the terminator of the text at the start of transfer.
// False, leaving transfer unchanged, when there is no terminator or the folder
// does not fit whole.
bool AppendTransferFolder(char* transfer, size_t transferSize, const char* folder);

// Case-insensitive equality as Windows compares paths in the ANSI range
// that matters here (A-Z against a-z).
bool SamePathIgnoringCase(const char* a, const char* b);

}  // namespace trv
