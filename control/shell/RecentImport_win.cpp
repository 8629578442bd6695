#include "RecentImport_win.h"

#include <shlobj.h>

#include <vector>

#include "FileGate.h"
#include "MutexM.h"
#include "RecentImport.h"
#include "ShellUtil.h"
#include "Shortcuts.h"

namespace trv {
namespace {

constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr DWORD kRecentValueSize = 270;
// A merge made over a list that a host changed meanwhile is made again, this often at most.
constexpr int kMergeAttempts = 3;

uint64_t TimeValue(const FILETIME& t) { return FileTimeValue(t.dwLowDateTime, t.dwHighDateTime); }

std::string AnsiLower(const std::string& s) {
  std::string out = s;
  if (!out.empty()) CharLowerBuffA(&out[0], DWORD(out.size()));
  return out;
}

// The import shows nothing: a shortcut that can't be read is just skipped.
void IgnoreMessage(HWND, const char*) {}

class QuietShortcutMessages {
 public:
  QuietShortcutMessages() : previous_(SetShortcutMessageFn(IgnoreMessage)) {}
  ~QuietShortcutMessages() { SetShortcutMessageFn(previous_); }
  QuietShortcutMessages(const QuietShortcutMessages&) = delete;
  QuietShortcutMessages& operator=(const QuietShortcutMessages&) = delete;

 private:
  ShortcutMessageFn previous_;
};

bool ShellLinksAvailable() {
  IShellLinkA* link = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link));
  if (FAILED(hr)) return false;
  IPersistFile* file = nullptr;
  hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(hr)) file->Release();
  link->Release();
  return SUCCEEDED(hr);
}

struct FoundLink {
  std::string name;
  uint64_t lastAccess;  // of the shortcut file itself
};

// All shortcut files of the folder, taken before any is read or deleted.
std::vector<FoundLink> FindShortcuts(const std::string& folder) {
  std::vector<FoundLink> found;
  std::string pattern = folder + "\\*.lnk";
  if (pattern.size() >= MAX_PATH) return found;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA(pattern.c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsLinkFileName(fd.cFileName))
      found.push_back(FoundLink{fd.cFileName, TimeValue(fd.ftLastAccessTime)});
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return found;
}

enum class Target { kFolder, kGone, kUnknown };

// A file where the folder was is kUnknown too.
Target CheckTarget(const std::string& path) {
  DWORD attributes = 0;
  switch (ProbePath(path.c_str(), &attributes)) {
    case PathState::kThere:
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Target::kFolder : Target::kUnknown;
    case PathState::kGone:
      return Target::kGone;
    case PathState::kUnknown:
      break;
  }
  return Target::kUnknown;
}

// As the shell reports the target, or else as the file's header records it:
// some shells report only what is there now, which misses a folder that is gone.
bool IsFolderShortcut(const std::string& link, const WIN32_FIND_DATAA& target) {
  if (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return true;
  HANDLE file = CreateFileA(link.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  unsigned char header[kShortcutHeaderSize];
  DWORD got = 0;
  BOOL read = ReadFile(file, header, sizeof header, &got, nullptr);
  CloseHandle(file);
  uint32_t attributes = 0;
  return read && ShortcutHeaderAttributes(header, got, &attributes) &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Shortcuts to folders become candidates; one whose folder is gone is
// deleted, shortcuts to files are left alone.
void AddShortcutTarget(const std::string& link, uint64_t lastAccess, CDirTimes* candidates) {
  if (link.size() >= MAX_PATH) return;
  WIN32_FIND_DATAA target;
  char path[MAX_PATH];
  if (ReadShortcut(nullptr, link.c_str(), &target, path, nullptr, FALSE) != S_OK) return;
  if (!path[0] || !IsFolderShortcut(link, target)) return;
  switch (CheckTarget(path)) {
    case Target::kFolder:
      candidates->Add(path, lastAccess);
      break;
    case Target::kGone:
      gate::DeleteDeadRecentLink(link);
      break;
    case Target::kUnknown:
      break;
  }
}

FolderState ProbeFolder(const std::string& path) {
  FolderState state{false, false, kUnknownAccessTime};
  if (!IsFolder(path.c_str())) return state;
  state.exists = true;
  // Shared for everything: others may go on using the folder meanwhile.
  HANDLE folder = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return state;
  FILETIME lastAccess;
  if (GetFileTime(folder, nullptr, &lastAccess, nullptr)) {
    state.opened = true;
    state.lastAccess = TimeValue(lastAccess);
  }
  CloseHandle(folder);
  return state;
}

// The list as a merge starts from: the merge may replace only that list.
struct SeenList {
  std::vector<std::string> entries;
  int16_t maxRecent;
  bool Same(const SharedBlock* b) const { return b->nMaxRecent == maxRecent && ReadRecentEntries(b) == entries; }
};

bool SeeList(const SharedBlock* b, SeenList* seen) {
  MutexMHold m;
  if (!m) return false;
  seen->entries = ReadRecentEntries(b);
  seen->maxRecent = b->nMaxRecent;
  return true;
}

// The folders are probed with no lock held: a slow drive must not keep the
// hosts waiting for M. The result goes in under M, and only over the list it
// was made from; a folder a host added meanwhile is merged in the next
// round. When M cannot be had, or the list keeps changing, the list stays as
// the hosts left it: nothing is half-written and no host's entry is lost.
void MergeWhileHostsAdd(SharedBlock* block, const CDirTimes& candidates) {
  for (int attempt = 0; attempt < kMergeAttempts; ++attempt) {
    SeenList seen;
    if (!SeeList(block, &seen)) return;
    std::vector<std::string> merged = MergedRecentList(candidates, seen.entries, seen.maxRecent, ProbeFolder, AnsiLower);
    MutexMHold m;
    if (!m) return;
    if (seen.Same(block)) {
      WriteRecentEntries(block, merged);
      return;
    }
  }
}

}  // namespace

bool WindowsRecentFolder(std::string* folder) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  char value[kRecentValueSize + 1] = {};  // the last byte ends any value
  DWORD type = 0;
  DWORD size = kRecentValueSize;
  LONG status = RegQueryValueExA(key, "Recent", nullptr, &type, reinterpret_cast<BYTE*>(value),
                                 &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  std::string path = WithoutTrailingBackslash(value);
  if (path.empty() || path.size() >= MAX_PATH || !IsFolder(value)) return false;
  *folder = path;
  return true;
}

int ImportWindowsRecent(SharedBlock* block) {
  if (!block || !block->RecentFromWin) return 0;
  std::string folder;
  if (!WindowsRecentFolder(&folder)) return 0;
  std::vector<FoundLink> links = FindShortcuts(folder);
  if (links.empty()) return 0;
  if (!ShellLinksAvailable()) return 1;

  QuietShortcutMessages quiet;
  CDirTimes candidates;
  for (const FoundLink& link : links)
    AddShortcutTarget(folder + "\\" + link.name, link.lastAccess, &candidates);
  MergeWhileHostsAdd(block, candidates);
  return 1;
}

}  // namespace trv
