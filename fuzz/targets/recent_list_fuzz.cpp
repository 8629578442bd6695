// The recent list as the hook library reads and writes it in the shared
// block, where any process may have left junk: the Recent menu's snapshot,
// order and item texts stay within their buffers, the order is a
// permutation (sorted by display name when asked), and adding a folder keeps
// the list within its capacity with every entry terminated.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DisplayName.h"
#include "FolderMenuCore.h"
#include "FuzzCheck.h"
#include "RecentList.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

bool Terminated(const char* s, size_t size) { return std::memchr(s, 0, size) != nullptr; }

int CompareIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = (*a >= 'A' && *a <= 'Z') ? *a - 'A' + 'a' : static_cast<unsigned char>(*a);
    int y = (*b >= 'A' && *b <= 'Z') ? *b - 'A' + 'a' : static_cast<unsigned char>(*b);
    if (x != y || x == 0) return x - y;
  }
}

void CheckMenu(const SharedBlock* b, bool sorted, bool fullPath, bool addNum, size_t textSize) {
  static RecentSnapshot snap;
  TakeRecentSnapshot(b, &snap);
  FUZZ_CHECK(snap.count >= 0 && snap.count <= RecentCapacity(b));
  for (int i = 0; i < snap.count; ++i) FUZZ_CHECK(Terminated(snap.dirs[i], kDirLen));

  int order[kMaxRecentDirs];
  RecentMenuOrder(snap, sorted, fullPath, order);
  bool seen[kMaxRecentDirs] = {};
  char previous[kDisplayNameLen] = "";
  for (int k = 0; k < snap.count; ++k) {
    FUZZ_CHECK(order[k] >= 0 && order[k] < snap.count && !seen[order[k]]);
    seen[order[k]] = true;
    char name[kDisplayNameLen];
    DisplayName(snap.dirs[order[k]], fullPath, name, sizeof name);
    FUZZ_CHECK(Terminated(name, sizeof name));
    if (sorted && k > 0) FUZZ_CHECK(CompareIgnoringCase(previous, name) <= 0);
    std::memcpy(previous, name, sizeof name);

    // Item texts at the menu's size and at whatever size the input gives.
    std::vector<char> text(textSize ? textSize : 1);
    RecentItemText(snap.dirs[order[k]], k, addNum, fullPath, text.data(), text.size());
    FUZZ_CHECK(Terminated(text.data(), text.size()));
    char item[kRecentItemTextLen];
    RecentItemText(snap.dirs[order[k]], k, addNum, fullPath, item, sizeof item);
    FUZZ_CHECK(Terminated(item, sizeof item));
  }
}

void CheckAdd(SharedBlock* b, const char* path) {
  int before = b->nRecent;
  std::string copy(path, strnlen(path, kDirLen));
  bool added = AddRecent(b, path);
  int capacity = RecentCapacity(b);
  if (!added) {
    FUZZ_CHECK(b->nRecent == before);
    return;
  }
  FUZZ_CHECK(b->nRecent >= 1 && b->nRecent <= capacity);
  for (int i = 0; i < b->nRecent; ++i) FUZZ_CHECK(Terminated(b->recentDirs[i], kDirLen));
  if (copy.empty() || copy.back() != '\\') copy += '\\';
  FUZZ_CHECK(copy == b->recentDirs[0]);
}

// The add-or-remove item's text and the folder after it in szTransfer.
void CheckTransfer(SharedBlock* b, const std::string& name, const std::string& folder) {
  size_t n = WriteAddItemText(b->szTransfer, sizeof b->szTransfer, b->szFavAddLabel,
                              sizeof b->szFavAddLabel, name.c_str());
  FUZZ_CHECK(n < sizeof b->szTransfer && b->szTransfer[n] == 0);
  if (AppendTransferFolder(b->szTransfer, sizeof b->szTransfer, folder.c_str()))
    FUZZ_CHECK(std::strcmp(b->szTransfer + n + 1, folder.c_str()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto block = std::make_unique<SharedBlock>();
  SharedBlock* b = block.get();
  FuzzedDataProvider in(data, size);
  b->nRecent = in.ConsumeIntegral<int16_t>();
  b->nMaxRecent = in.ConsumeIntegral<int16_t>();
  bool sorted = in.ConsumeBool(), fullPath = in.ConsumeBool(), addNum = in.ConsumeBool();
  size_t textSize = in.ConsumeIntegralInRange<size_t>(0, kRecentItemTextLen + 8);
  int alias = in.ConsumeIntegralInRange(-1, kMaxRecentDirs - 1);
  std::string path = in.ConsumeRandomLengthString(kDirLen + 8);
  std::string name = in.ConsumeRandomLengthString(kDisplayNameLen);
  std::string folder = in.ConsumeRandomLengthString(kTransferSize);
  std::vector<uint8_t> label = in.ConsumeBytes<uint8_t>(sizeof b->szFavAddLabel);
  label.resize(sizeof b->szFavAddLabel, 'L');  // may be unterminated
  std::memcpy(b->szFavAddLabel, label.data(), label.size());
  std::vector<uint8_t> list = in.ConsumeRemainingBytes<uint8_t>();
  list.resize(sizeof b->recentDirs, 0);
  std::memcpy(b->recentDirs, list.data(), sizeof b->recentDirs);

  CheckMenu(b, sorted, fullPath, addNum, textSize);
  // The folder to add may be one of the entries that move.
  CheckAdd(b, alias >= 0 ? b->recentDirs[alias] : path.c_str());
  CheckMenu(b, sorted, fullPath, addNum, textSize);
  CheckTransfer(b, name, folder);
  return 0;
}
