#include "RecentList.h"

#include <cstring>

namespace trv {

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

size_t BoundedLength(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// Equal when the entry holds exactly the len bytes of path and its terminator.
bool EntryEquals(const char* entry, const char* path, size_t len) {
  return std::memcmp(entry, path, len) == 0 && entry[len] == 0;
}

// Entries written by other processes may be junk: every one in use ends in time.
void EndEntries(SharedBlock* b, int count) {
  for (int i = 0; i < count; ++i) b->recentDirs[i][kDirLen - 1] = 0;
}

}  // namespace

int RecentCapacity(const SharedBlock* b) { return Clamp(b->nMaxRecent, 0, kMaxRecentDirs); }

bool AddRecent(SharedBlock* b, const char* path) {
  int capacity = RecentCapacity(b);
  if (capacity == 0 || !path || !path[0]) return false;

  // A copy first: the path may be one of the entries that move below.
  char entry[kDirLen];
  size_t len = BoundedLength(path, kDirLen);
  // A name the code page could not represent arrives with '?', which no
  // folder name holds: such an entry would lead nowhere.
  if (std::memchr(path, '?', len)) return false;
  bool addSlash = len == 0 || path[len - 1] != '\\';
  if (len + (addSlash ? 1 : 0) > size_t(kDirLen - 1)) return false;
  std::memcpy(entry, path, len);
  if (addSlash) entry[len++] = '\\';
  entry[len] = 0;

  int count = Clamp(b->nRecent, 0, capacity);
  int k = 0;
  while (k < count && !EntryEquals(b->recentDirs[k], entry, len)) ++k;
  if (k == 0 && count > 0) {
    EndEntries(b, count);
    b->nRecent = int16_t(count);
    return true;
  }
  if (k >= capacity) k = capacity - 1;
  if (k < count) --count;
  for (int j = k - 1; j >= 0; --j) std::memcpy(b->recentDirs[j + 1], b->recentDirs[j], kDirLen);
  std::memcpy(b->recentDirs[0], entry, len + 1);
  if (count < capacity) ++count;
  EndEntries(b, count);
  b->nRecent = int16_t(count);
  return true;
}

}  // namespace trv
