// The import of the folders that Windows remembers in its "Recent" folder
// (the value "Recent" of the shell's "Shell Folders" key under
// HKEY_CURRENT_USER) into the shared block's recent list. The merge itself
// is in core/RecentImport.h.
#pragma once
#include <windows.h>

#include <string>

#include "SharedBlock.h"

namespace trv {

// Does nothing (returns 0) without a block, with RecentFromWin off, when
// the Recent folder is unknown or holds no shortcut. Otherwise merges the
// folder targets of its shortcuts with the block's recent list, newest
// access first, at most as long as the list was (so an empty list stays
// empty), and returns 1. Shortcuts in that folder whose target folder is
// gone from a drive that is there are deleted. Shows nothing. The list is
// rewritten under mutex M, only over the list the merge was made from: when
// hosts keep adding folders or M cannot be had, it stays as they left it.
// Runs on the control window's thread, which has initialised COM; the
// control window calls it on WM_COMMAND 1241 and before the tray menu lists
// the recent folders.
int ImportWindowsRecent(SharedBlock* block);

// The Windows Recent folder from the registry, without a trailing
// backslash; false when the value is missing or is not a folder.
bool WindowsRecentFolder(std::string* folder);

}  // namespace trv
