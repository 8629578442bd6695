#include "RecentImport.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace trv {
namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The copy of a path that decides whether two entries name the same folder.
std::string FolderKey(const std::string& path, const FoldCase& fold) {
  // With AsciiLower, "C:\Work\" and "c:\work" both give "c:\work". The key serves comparison only;
  // the path keeps its own spelling.
  return fold(WithoutTrailingBackslash(path));
}

void WriteEntry(char* entry, const std::string& path) {
  // A longer path is cut to leave room for the terminator.
  size_t n = std::min(path.size(), size_t(kDirLen - 1));
  std::memcpy(entry, path.data(), n);
  entry[n] = 0;
  entry[kDirLen - 1] = 0;
}

}  // namespace

std::string AsciiLower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

void CDirTimes::MergeNewestFirst(const FoldCase& fold) {
  std::vector<std::string> keys;
  keys.reserve(items_.size());
  for (const CDirTime& item : items_) keys.push_back(FolderKey(item.path, fold));

  // Group equal folders, newest first within a group; the first of each
  // group stays.
  std::vector<size_t> order(items_.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // Sorts indices, so keys and items_ stay parallel. For A at 5, B at 9 and a at 7 the order is a,
  // A, B, and A is dropped as the older duplicate.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    return items_[a].lastAccess > items_[b].lastAccess;
  });
  std::vector<bool> keep(items_.size(), false);
  for (size_t i = 0; i < order.size(); ++i)
    keep[order[i]] = i == 0 || keys[order[i]] != keys[order[i - 1]];

  std::vector<CDirTime> kept;
  kept.reserve(items_.size());
  // Collecting in the order of adding, not in key order, lets the stable sort below keep that
  // order for equal times.
  for (size_t i = 0; i < items_.size(); ++i)
    if (keep[i]) kept.push_back(std::move(items_[i]));
  std::stable_sort(kept.begin(), kept.end(), [](const CDirTime& a, const CDirTime& b) {
    return a.lastAccess > b.lastAccess;
  });
  items_ = std::move(kept);
}

std::vector<std::string> ReadRecentEntries(const SharedBlock* b) {
  std::vector<std::string> entries;
  int count = Clamp(b->nRecent, 0, kMaxRecentDirs);
  for (int i = 0; i < count; ++i) {
    const char* entry = b->recentDirs[i];
    const void* end = std::memchr(entry, 0, kDirLen);
    // An entry without a terminator is cut to 259 characters instead of being read into the next
    // one.
    size_t n = end ? size_t(static_cast<const char*>(end) - entry) : size_t(kDirLen - 1);
    entries.emplace_back(entry, n);
  }
  return entries;
}

std::string WithoutTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

std::vector<std::string> MergedRecentList(CDirTimes candidates, const std::vector<std::string>& oldEntries,
                                          int maxRecent, const FolderProbe& probe, const FoldCase& fold) {
  for (const std::string& path : oldEntries) {
    FolderState state = probe(path);
    if (!state.exists) continue;
    if (state.opened)
      candidates.Add(WithoutTrailingBackslash(path), state.lastAccess);
    else
      candidates.Add(path, kUnknownAccessTime);
  }
  candidates.MergeNewestFirst(fold);

  size_t limit = std::min(oldEntries.size(), size_t(Clamp(maxRecent, 0, kMaxRecentDirs)));
  size_t count = std::min(candidates.size(), limit);
  std::vector<std::string> merged;
  merged.reserve(count);
  for (size_t i = 0; i < count; ++i) merged.push_back(candidates[i].path);
  return merged;
}

void WriteRecentEntries(SharedBlock* b, const std::vector<std::string>& entries) {
  size_t count = std::min(entries.size(), size_t(kMaxRecentDirs));
  for (size_t i = 0; i < count; ++i) WriteEntry(b->recentDirs[i], entries[i]);
  b->nRecent = int16_t(count);
}

int MergeIntoRecentList(SharedBlock* b, CDirTimes candidates,
                        const std::vector<std::string>& oldEntries, const FolderProbe& probe,
                        const FoldCase& fold) {
  std::vector<std::string> merged = MergedRecentList(std::move(candidates), oldEntries, b->nMaxRecent, probe, fold);
  WriteRecentEntries(b, merged);
  return int(merged.size());
}

bool IsLinkFileName(const char* name) {
  size_t n = std::strlen(name);
  // The length test keeps the pointer inside the name and rejects a bare ".lnk".
  return n > 4 && AsciiLower(name + n - 4) == ".lnk";
}

bool ShortcutHeaderAttributes(const unsigned char* bytes, size_t size, uint32_t* attributes) {
  static const unsigned char kHeaderStart[20] = {0x4C, 0, 0, 0, 0x01, 0x14, 0x02, 0, 0, 0,
                                                 0,    0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  // Size is tested first, so the compare and the reads at 24 to 27 stay within bytes. On failure
  // *attributes is left unchanged.
  if (size < kShortcutHeaderSize || std::memcmp(bytes, kHeaderStart, sizeof kHeaderStart) != 0)
    return false;
  *attributes = uint32_t(bytes[24]) | uint32_t(bytes[25]) << 8 | uint32_t(bytes[26]) << 16 |
                uint32_t(bytes[27]) << 24;
  return true;
}

std::string PathRoot(const std::string& path) {
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '\\')
    return path.substr(0, 3);
  if (path.size() < 5 || path[0] != '\\' || path[1] != '\\') return "";
  // For "\\srv\data\x" server is 5 and share is 10, so the first 11 characters, "\\srv\data\", are
  // returned. An empty server or share name gives "".
  size_t server = path.find('\\', 2);
  if (server == std::string::npos || server == 2) return "";
  size_t share = path.find('\\', server + 1);
  if (share == server + 1) return "";
  if (share == std::string::npos) return path + '\\';
  return path.substr(0, share + 1);
}

}  // namespace trv
