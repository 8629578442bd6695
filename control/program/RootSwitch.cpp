/*
 * Judges a folder by its direct entries, lets the user pick one, and copies a folder tree.
 * Classifying and copying both read a folder through ListEntries, which collects the names before
 * anything is done with them. The copy recurses with the top destination handed down unchanged, so
 * that it can be passed over wherever the walk meets it.
 */
#include "RootSwitch.h"

#include <vector>

#include "Choosers.h"
#include "FavNames.h"
#include "SettingsFile.h"
#include "ShellUtil.h"

namespace trv {
namespace {

struct Entry {
  std::string name;
  bool isFolder;
};

// A missing folder gives an empty list, just like an empty one, so a caller that must tell them
// apart tests for existence first, as DetermineConfigFolder does.
std::vector<Entry> ListEntries(const std::string& folder) {
  std::vector<Entry> out;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = fd.cFileName;
    if (name != "." && name != "..")
      out.push_back(Entry{name, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return out;
}

// Stops at three characters so that "C:\" keeps its backslash.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool CopyTree(const std::string& source, const std::string& destination,
              const std::string& skip) {
  bool created = false;
  if (!IsFolder(destination.c_str())) {
    if (!CreateDirectoryA(destination.c_str(), nullptr)) return false;
    created = true;
  }
  if (!IsFolder(source.c_str())) {
    // Only a folder made by this call is removed; one that was there before stays.
    if (created) RemoveDirectoryA(destination.c_str());
    return false;
  }
  for (const Entry& e : ListEntries(source)) {
    std::string from = source + "\\" + e.name, to = destination + "\\" + e.name;
    if (from.size() > kMaxPathChars || to.size() > kMaxPathChars) return false;
    // Copying C:\a to C:\a\b lists b inside C:\a, since the destination is made before the
    // listing. Without this test the recursion would descend into its own output.
    if (lstrcmpiA(from.c_str(), skip.c_str()) == 0) continue;
    bool copied = e.isFolder ? CopyTree(from, to, skip) : CopyFileA(from.c_str(), to.c_str(), FALSE);
    if (!copied) return false;
  }
  return true;
}

}  // namespace

std::string BrowseForRoot(HWND owner, const std::string& title, const std::string& start) {
  std::string chosen;
  if (!framework::ChooseFolder(owner, title, start, &chosen)) return std::string();
  // A blank path is no choice.
  return chosen.compare(" ") > 0 ? WithoutTrailingSlash(chosen) : std::string();
}

RootCandidate ClassifyRootCandidate(const std::string& folder) {
  std::vector<Entry> entries = ListEntries(folder);
  if (entries.empty()) return RootCandidate::kEmpty;
  // A sub-folder named settings.cfg does not count as the file.
  if (entries.size() == 1 && !entries[0].isFolder &&
      lstrcmpiA(entries[0].name.c_str(), "settings.cfg") == 0)
    return RootCandidate::kSettingsOnly;
  return IsConfigFolder(folder.c_str()) ? RootCandidate::kConfigFolder : RootCandidate::kRefused;
}

bool CopyFolderTree(const std::string& source, const std::string& destination) {
  std::string to = WithoutTrailingSlash(destination);
  return CopyTree(WithoutTrailingSlash(source), to, to);
}

}  // namespace trv
