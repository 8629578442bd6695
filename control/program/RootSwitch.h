// Switching the favourites root (the configuration folder) from the
// favourites page: choosing the folder, judging what it holds, and copying
// the current root into an empty one.
#pragma once
#include <windows.h>

#include <string>

namespace trv {

// The framework's folder chooser, starting at `start`. The chosen path
// without a trailing backslash, or empty when the user cancelled or chose a
// folder without a file-system path.
std::string BrowseForRoot(HWND owner, const std::string& title, const std::string& start);

enum class RootCandidate {
  kEmpty,         // nothing in it
  kSettingsOnly,  // settings.cfg alone
  kConfigFolder,  // its settings.cfg passes the configuration-folder test
  kRefused,       // anything else
};
RootCandidate ClassifyRootCandidate(const std::string& folder);

// Copies everything in `source`, sub-folders included, into `destination`,
// which is made when missing (and removed again when `source` is no folder).
// Files already there are replaced. Stops at the first failure and returns
// false. A destination inside the source is not copied into itself.
bool CopyFolderTree(const std::string& source, const std::string& destination);

}  // namespace trv
