/*
 * Builds the texts and the order of the folder menus from the shared block's recent list.
 * TakeRecentSnapshot copies the list first, and RecentMenuOrder then sorts indexes into that copy,
 * so a menu position can be traced back to its folder. The text writers share Append, which cuts
 * at the buffer's end and keeps the result terminated. AppendTransferFolder relies on the text
 * already standing in the transfer buffer, so it has to come after WriteAddItemText.
 */
#include "FolderMenuCore.h"

#include "RecentList.h"

namespace trv {

namespace {

unsigned char Lower(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// _stricmp: both sides lowered, then compared as unsigned bytes.
int CompareIgnoringCase(const char* a, const char* b) {
  // Bytes compare as unsigned, so characters above 0x7F sort after the ASCII letters. The zero
  // test ends the loop when both strings end together.
  for (;; ++a, ++b) {
    unsigned char x = Lower(*a), y = Lower(*b);
    if (x != y || x == 0) return int(x) - int(y);
  }
}

size_t BoundedLength(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// Appends what fits of text (up to its terminator or len bytes), keeping room for ours.
void Append(char* out, size_t outSize, size_t* used, const char* text, size_t len) {
  // used carries the write position from call to call. outSize must be at least 1, since the
  // terminator is written even when nothing fits.
  for (size_t i = 0; i < len && text[i] && *used + 1 < outSize; ++i) out[(*used)++] = text[i];
  out[*used] = 0;
}

}  // namespace

void TakeRecentSnapshot(const SharedBlock* b, RecentSnapshot* out) {
  // The count is read once, so the clamp and the copy loop agree even if another process changes
  // it meanwhile.
  int n = b->nRecent;
  int capacity = RecentCapacity(b);
  if (n < 0) n = 0;
  if (n > capacity) n = capacity;
  out->count = n;
  for (int i = 0; i < n; ++i) {
    // At most 259 bytes are taken, so an entry without a terminator is cut and the copy still ends
    // inside its own row.
    size_t len = BoundedLength(b->recentDirs[i], kDirLen - 1);
    for (size_t k = 0; k < len; ++k) out->dirs[i][k] = b->recentDirs[i][k];
    out->dirs[i][len] = 0;
  }
}

// order needs room for s.count values. With the names "b", "A", "a" the sorted result is 1, 2, 0:
// the equal pair keeps its list order.
void RecentMenuOrder(const RecentSnapshot& s, bool sorted, bool fullPath, int* order) {
  for (int i = 0; i < s.count; ++i) order[i] = i;
  if (!sorted) return;
  // Insertion sort: stable, and at most 32 entries.
  char a[kDisplayNameLen], b[kDisplayNameLen];
  for (int i = 1; i < s.count; ++i) {
    int entry = order[i];
    DisplayName(s.dirs[entry], fullPath, a, sizeof a);
    int k = i;
    for (; k > 0; --k) {
      DisplayName(s.dirs[order[k - 1]], fullPath, b, sizeof b);
      // Stopping on equality is what keeps the sort stable; a strict comparison would swap equal
      // names.
      if (CompareIgnoringCase(b, a) <= 0) break;
      order[k] = order[k - 1];
    }
    order[k] = entry;
  }
}

char RecentAccelerator(int position) {
  // Position 8 gives '9', position 9 gives 'A', and 31, the last of a full list, gives 'W'.
  return position < 9 ? char('1' + position) : char('A' + (position - 9));
}

void RecentItemText(const char* path, int position, bool addNum, bool fullPath, char* out,
                    size_t outSize) {
  if (!out || outSize == 0) return;
  if (!addNum) {
    DisplayName(path, fullPath, out, outSize);
    return;
  }
  char name[kDisplayNameLen];
  DisplayName(path, fullPath, name, sizeof name);
  char prefix[4] = {'&', RecentAccelerator(position), ' ', 0};
  size_t used = 0;
  out[0] = 0;
  Append(out, outSize, &used, prefix, 3);
  Append(out, outSize, &used, name, sizeof name);
}

size_t WriteAddItemText(char* transfer, size_t transferSize, const char* label, size_t labelSize,
                        const char* name) {
  if (!transfer || transferSize == 0) return 0;
  size_t used = 0;
  transfer[0] = 0;
  Append(transfer, transferSize, &used, label, labelSize);
  Append(transfer, transferSize, &used, ": \"", 3);
  // The name is bounded only by the space left. With 8 bytes, the label Add and the name Data, the
  // text becomes Add: "D and the closing quote is dropped.
  Append(transfer, transferSize, &used, name, transferSize);
  Append(transfer, transferSize, &used, "\"", 1);
  return used;
}

bool AppendTransferFolder(char* transfer, size_t transferSize, const char* folder) {
  size_t textLen = BoundedLength(transfer, transferSize);
  if (textLen >= transferSize) return false;
  size_t folderLen = BoundedLength(folder, transferSize);
  // Both terminators count: a 4-character text and a 3-character folder need 4 + 1 + 3 + 1 = 9
  // bytes.
  if (textLen + 1 + folderLen + 1 > transferSize) return false;
  char* dest = transfer + textLen + 1;
  for (size_t i = 0; i < folderLen; ++i) dest[i] = folder[i];
  dest[folderLen] = 0;
  return true;
}

bool SamePathIgnoringCase(const char* a, const char* b) { return CompareIgnoringCase(a, b) == 0; }

}  // namespace trv
