#include "RootSwitch.h"

#include <vector>

#include "Choosers.h"
#include "FavNames.h"
#include "FileGate.h"
#include "Settings_win.h"
#include "SettingsFile.h"
#include "ShellUtil.h"
#include "Shortcuts.h"

namespace trv {

const char kUnfinishedCopyName[] = "~trvcopy.unfinished";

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

bool IsSettingsName(const std::string& name) { return lstrcmpiA(name.c_str(), "settings.cfg") == 0; }

// settings.cfg and the names its saves work through (settings.cfg.tmp,
// settings.cfg.old, ...): the settings, not favourites.
bool IsSettingsFamily(const std::string& name) {
  return name.size() >= 12 && lstrcmpiA(name.substr(0, 12).c_str(), "settings.cfg") == 0;
}

bool IsCanonical(const std::string& stem) { return EncodeItemName(DecodeItemName(stem)) == stem; }

// A shortcut the store made: it can be read and carries the store's
// description, which a renumbering would otherwise write into it.
bool IsStoreShortcut(const std::string& path) {
  char description[MAX_PATH + 1] = "";
  return SUCCEEDED(ReadShortcut(nullptr, path.c_str(), nullptr, nullptr, description, FALSE)) &&
         std::string(description).compare(0, 11, "ObranticVM ") == 0;
}

// Whether the store would load `entry` of `dir` as it is: nothing renamed,
// recycled or rewritten. A sub-folder counts with everything in it. The
// names an interrupted edit leaves are ours; the store's reload settles them.
bool HasStoreForm(const std::string& dir, const Entry& entry) {
  std::string path = dir + "\\" + entry.name, stem;
  int number = 0;
  if (path.size() > kMaxPathChars) return false;
  if (entry.isFolder) {
    if (!ParseNumberedName(entry.name, &stem, &number) || !IsCanonical(stem)) return false;
    for (const Entry& inner : ListEntries(path))
      if (!HasStoreForm(path, inner)) return false;
    return true;
  }
  if (ParseShortcutName(entry.name, &stem)) return IsCanonical(stem) && IsStoreShortcut(path);
  if (ParseNumberedName(entry.name, &stem, &number)) return IsCanonical(stem);
  std::string kept;
  return IsEditTempName(entry.name) || ParseEditBackupName(entry.name, &kept);
}

// The copy's steps, so that a failure can take back what it made.
class CopyRun {
 public:
  bool Folder(const std::string& path) {
    if (!gate::MakeFolder(path)) return false;
    made_.push_back(Entry{path, true});
    return true;
  }
  bool File(const std::string& from, const std::string& to) {
    if (!gate::CopyToNew(from, to)) return false;
    made_.push_back(Entry{to, false});
    return true;
  }
  bool Mark(const std::string& path) {
    if (!gate::WriteNewFile(path, std::string())) return false;
    made_.push_back(Entry{path, false});
    return true;
  }
  // Everything it made, newest first.
  void Undo() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
      it->isFolder ? gate::RemoveOwnEmptyFolder(it->name) : gate::DeleteOwnFile(it->name);
    made_.clear();
  }

 private:
  std::vector<Entry> made_;
};

bool CopyLevel(CopyRun& run, const std::string& source, const std::string& destination,
               const std::string& skip, bool root) {
  for (const Entry& e : ListEntries(source)) {
    std::string from = source + "\\" + e.name, to = destination + "\\" + e.name;
    if (from.size() > kMaxPathChars || to.size() > kMaxPathChars) return false;
    if (lstrcmpiA(from.c_str(), skip.c_str()) == 0) continue;
    if (root && (IsSettingsFamily(e.name) || e.name == kUnfinishedCopyName)) continue;
    bool copied = e.isFolder ? run.Folder(to) && CopyLevel(run, from, to, skip, false)
                             : run.File(from, to);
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

bool SettingsFileForeign(const std::string& folder) {
  std::string path = SettingsPath(folder.c_str());
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
  return !SettingsFileHeld(folder) && !IsConfigFolder(folder.c_str());
}

RootCandidate ClassifyRootCandidate(const std::string& folder) {
  std::vector<Entry> entries = ListEntries(folder);
  if (entries.empty()) return RootCandidate::kEmpty;
  bool hasSettings = false, othersHaveForm = true;
  for (const Entry& e : entries) {
    // A copy that did not finish is never a store, whatever settings lie beside it.
    if (lstrcmpiA(e.name.c_str(), kUnfinishedCopyName) == 0) return RootCandidate::kRefused;
    if (IsSettingsName(e.name) && !e.isFolder)
      hasSettings = true;
    else if (othersHaveForm && !HasStoreForm(folder, e))
      othersHaveForm = false;
  }
  bool alone = hasSettings && entries.size() == 1;
  if (hasSettings && IsConfigFolder(folder.c_str()))
    return alone ? RootCandidate::kSettingsOnly : RootCandidate::kConfigFolder;
  if (!othersHaveForm) return RootCandidate::kRefused;
  if (!hasSettings || SettingsFileHeld(folder)) return RootCandidate::kFavoritesOnly;
  return alone ? RootCandidate::kForeignSettingsOnly : RootCandidate::kForeignSettings;
}

bool TakenAsItIs(RootCandidate candidate) {
  switch (candidate) {
    case RootCandidate::kEmpty:
    case RootCandidate::kSettingsOnly:
    case RootCandidate::kConfigFolder:
    case RootCandidate::kFavoritesOnly:
      return true;
    case RootCandidate::kForeignSettingsOnly:
    case RootCandidate::kForeignSettings:
    case RootCandidate::kRefused:
      break;
  }
  return false;
}

bool HoldsForeignSettings(RootCandidate candidate) {
  return candidate == RootCandidate::kForeignSettingsOnly ||
         candidate == RootCandidate::kForeignSettings;
}

bool CopyFavorites(const std::string& source, const std::string& destination) {
  std::string from = WithoutTrailingSlash(source), to = WithoutTrailingSlash(destination);
  if (!IsFolder(from.c_str()) || !IsFolder(to.c_str())) return false;
  CopyRun run;
  // The mark first: until it goes, no one takes the folder for a whole store.
  std::string mark = to + "\\" + kUnfinishedCopyName;
  if (!run.Mark(mark) || !CopyLevel(run, from, to, to, true)) {
    run.Undo();
    return false;
  }
  // Every favourite is there: the folder is whole before any settings are
  // written beside them.
  gate::DeleteOwnFile(mark);
  return true;
}

}  // namespace trv
