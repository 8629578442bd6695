// The OS-free half of the import of the folders that Windows lists in its
// "Recent" folder: the candidates, the merge with the block's recent list
// (the newest of each folder kept, paths compared without regard to case or
// a trailing backslash), the order by last access and the write-back, bound
// by the length the list had before. The block's counts may be junk written
// by another process: they are clamped to 0..32 and entries are read and
// written within their 260 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SharedBlock.h"

namespace trv {

// A FILETIME as one number (high 32 bits, then low), so times compare as
// unsigned 64-bit values.
inline uint64_t FileTimeValue(uint32_t low, uint32_t high) {
  return (uint64_t(high) << 32) | low;
}

// The time of an old folder that exists but could not be opened: the oldest
// possible, so any other entry of the same folder wins and it sorts last.
constexpr uint64_t kUnknownAccessTime = 0;

struct CDirTime {
  std::string path;
  uint64_t lastAccess;
};

// Lower-cases a path for comparison; the Windows side passes the ANSI code
// page's rule, AsciiLower is the default.
using FoldCase = std::function<std::string(const std::string&)>;
std::string AsciiLower(const std::string& s);

// The candidates of one import, in the order they were found.
class CDirTimes {
 public:
  CDirTimes() { items_.reserve(256); }

  void Add(std::string path, uint64_t lastAccess) {
    items_.push_back(CDirTime{std::move(path), lastAccess});
  }

  // Keeps the newest of each folder, then orders newest first; equal times
  // keep the order in which they were added.
  void MergeNewestFirst(const FoldCase& fold = AsciiLower);

  size_t size() const { return items_.size(); }
  const CDirTime& operator[](size_t i) const { return items_[i]; }

 private:
  std::vector<CDirTime> items_;
};

// What the Windows side learns about an old entry's folder.
struct FolderState {
  bool exists;        // an existing folder
  bool opened;        // opened to read its time
  uint64_t lastAccess;
};
using FolderProbe = std::function<FolderState(const std::string& path)>;

// Entries 0..nRecent-1 of the block's list, nRecent clamped to 0..32, each
// read within its 260 bytes (at most 259 characters).
std::vector<std::string> ReadRecentEntries(const SharedBlock* b);

// path without one trailing backslash ("C:\" becomes "C:").
std::string WithoutTrailingBackslash(const std::string& path);

// Adds the old entries to the shortcut targets in `candidates`, merges and
// writes the result back into the block: existing folders only, one
// trailing backslash removed from those that could be opened, at most as
// many entries as `oldEntries` held and never more than nMaxRecent (0..32).
// Entries beyond the new count keep their text. Returns the new count.
int MergeIntoRecentList(SharedBlock* b, CDirTimes candidates,
                        const std::vector<std::string>& oldEntries, const FolderProbe& probe,
                        const FoldCase& fold = AsciiLower);

// The two halves of that: the list it would write, given the old entries and
// nMaxRecent (the folders are probed here, with no lock held), and the write
// of a list as the block's (nRecent = its size, at most 32; entries cut to
// 259 characters; entries beyond keep their text), done under mutex M.
std::vector<std::string> MergedRecentList(CDirTimes candidates, const std::vector<std::string>& oldEntries,
                                          int maxRecent, const FolderProbe& probe,
                                          const FoldCase& fold = AsciiLower);
void WriteRecentEntries(SharedBlock* b, const std::vector<std::string>& entries);

// True for a file name ending in ".lnk" (any case). A "*.lnk" search also
// matches longer extensions through their short names.
bool IsLinkFileName(const char* name);

// The target's attributes as a shortcut file records them in its 76-byte
// header (header size 0x4C, the shell-link class id, the attributes at
// offset 24), so a shortcut to a folder that is gone is still known as one.
// False when `bytes` (size bytes from the file's start) is no such header.
constexpr size_t kShortcutHeaderSize = 76;
bool ShortcutHeaderAttributes(const unsigned char* bytes, size_t size, uint32_t* attributes);

// The root a path lives on, "X:\" or "\\server\share\", or "" for a path
// that is not absolute.
std::string PathRoot(const std::string& path);

}  // namespace trv
