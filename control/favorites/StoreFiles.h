// Helpers shared by the parts of the favourites store (FavoritesStore*.cpp):
// reading a folder, path limits, the names of an edit.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "FavNames.h"
#include "ShellUtil.h"

namespace trv {
namespace storefs {

struct DirEntry {
  std::string name;
  bool isFolder;
};

inline std::vector<DirEntry> ListFolder(const std::string& dir) {
  std::vector<DirEntry> out;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    out.push_back(DirEntry{name, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return out;
}

inline bool Fits(const std::string& path) { return path.size() <= kMaxPathChars; }

inline bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A shortcut's target that is surely gone. An empty one (a shell object
// without a path) and one on a drive or share that does not answer are not.
inline bool TargetGone(const char* target) {
  return *target && ProbePath(target) == PathState::kGone;
}

// Unique to one edit in this folder: the edit's names are made with it.
inline uint32_t NextEditId() {
  static LONG counter = 0;
  return (GetCurrentProcessId() << 16) ^ GetTickCount() ^ uint32_t(InterlockedIncrement(&counter));
}

inline bool SameFolder(std::string a, std::string b) {
  while (!a.empty() && a.back() == '\\') a.pop_back();
  while (!b.empty() && b.back() == '\\') b.pop_back();
  return !a.empty() && lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// The stem the name of a label is written with; a name made by hand may
// differ (a lone '%'), and the store renames such entries to this one.
inline bool IsCanonicalStem(const std::string& stem) { return EncodeItemName(DecodeItemName(stem)) == stem; }

// Puts back or finishes a renumber of the level in `dir` that stopped half-way
// (FavoritesRenumber.cpp); false when something could not be.
bool RecoverInterruptedRenumbers(const std::string& dir);

}  // namespace storefs
}  // namespace trv
