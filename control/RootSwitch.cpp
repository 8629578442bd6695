/*
 * Helps to move the favourites root: lets the user browse for a folder, sorts a candidate by its
 * contents and copies one tree into another. ClassifyRootCandidate and CopyTree both work on
 * ListEntries, which reads a folder in full before anything is done with it. The copy stops at the
 * first failure and leaves what it has copied so far.
 */
#include "RootSwitch.h"

#include <shlobj.h>

#include <vector>

#include "FavNames.h"
#include "SettingsFile.h"
#include "ShellUtil.h"

namespace trv {
namespace {

struct Entry {
  std::string name;
  bool isFolder;
};

std::vector<Entry> ListEntries(const std::string& folder) {
  std::vector<Entry> out;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
  // A missing or unreadable folder gives the same empty list as an empty one.
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = fd.cFileName;
    if (name != "." && name != "..")
      out.push_back(Entry{name, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return out;
}

// "C:\Fav\" becomes "C:\Fav", while "C:\" with its 3 characters keeps the backslash that makes it
// a root.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

int CALLBACK BrowseCallback(HWND chooser, UINT msg, LPARAM lParam, LPARAM start) {
  if (msg == BFFM_INITIALIZED) {
    SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, start);
  } else if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = "";
    if (!SHGetPathFromIDListA((LPCITEMIDLIST)lParam, path)) path[0] = '\0';
    SendMessageA(chooser, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
  }
  return 0;
}

// skip is the top destination folder. When it lies inside the source, as in copying C:\Fav to
// C:\Fav\New, New already exists when C:\Fav is listed and would otherwise be copied into itself
// until the paths grew too long.
bool CopyTree(const std::string& source, const std::string& destination,
              const std::string& skip) {
  bool created = false;
  if (!IsFolder(destination.c_str())) {
    if (!CreateDirectoryA(destination.c_str(), nullptr)) return false;
    created = true;
  }
  if (!IsFolder(source.c_str())) {
    // Takes back only a folder made by this call.
    if (created) RemoveDirectoryA(destination.c_str());
    return false;
  }
  for (const Entry& e : ListEntries(source)) {
    std::string from = source + "\\" + e.name, to = destination + "\\" + e.name;
    if (from.size() > kMaxPathChars || to.size() > kMaxPathChars) return false;
    if (lstrcmpiA(from.c_str(), skip.c_str()) == 0) continue;
    // FALSE lets CopyFileA overwrite a file of the same name.
    bool copied = e.isFolder ? CopyTree(from, to, skip) : CopyFileA(from.c_str(), to.c_str(), FALSE);
    if (!copied) return false;
  }
  return true;
}

}  // namespace

std::string BrowseForRoot(HWND owner, const std::string& title, const std::string& start) {
  HRESULT com = CoInitialize(nullptr);
  char displayName[MAX_PATH] = "";
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = (LPARAM)start.c_str();
  std::string chosen;
  if (LPITEMIDLIST list = SHBrowseForFolderA(&info)) {
    char path[MAX_PATH] = "";
    if (SHGetPathFromIDListA(list, path)) chosen = path;
    IMalloc* shellAllocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shellAllocator))) {
      shellAllocator->Free(list);
      shellAllocator->Release();
    }
  }
  // S_FALSE, for COM already initialised on this thread, is a success too and needs its own
  // CoUninitialize.
  if (SUCCEEDED(com)) CoUninitialize();
  // A blank path is no choice.
  return chosen.compare(" ") > 0 ? WithoutTrailingSlash(chosen) : std::string();
}

RootCandidate ClassifyRootCandidate(const std::string& folder) {
  std::vector<Entry> entries = ListEntries(folder);
  if (entries.empty()) return RootCandidate::kEmpty;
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
