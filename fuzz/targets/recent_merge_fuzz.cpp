// The import of Windows' recent folders into the block's recent list, with
// a list that any process may have left as junk, shortcut targets and folder
// states from the input: the list stays within its bounds, holds each folder
// once, and holds only folders that were offered or were there and exist.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "RecentImport.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

// A shortcut target as the Windows side reads it: a C string in a MAX_PATH buffer.
std::string Target(FuzzedDataProvider& in) {
  std::string s = in.ConsumeRandomLengthString(kDirLen - 1);
  return s.substr(0, s.find('\0'));
}

std::string Key(const std::string& path) { return AsciiLower(WithoutTrailingBackslash(path)); }

void CheckHelpers(const std::string& path) {
  std::string root = PathRoot(path);
  FUZZ_CHECK(root.empty() || path.compare(0, root.size(), root) == 0 || root == path + '\\');
  IsLinkFileName(path.c_str());
  uint32_t attributes = 0;
  ShortcutHeaderAttributes(reinterpret_cast<const unsigned char*>(path.data()), path.size(),
                           &attributes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto block = std::make_unique<SharedBlock>();
  SharedBlock* b = block.get();
  FuzzedDataProvider in(data, size);
  b->nRecent = in.ConsumeIntegral<int16_t>();
  b->nMaxRecent = in.ConsumeIntegral<int16_t>();
  std::vector<uint8_t> list = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, sizeof b->recentDirs));
  list.resize(sizeof b->recentDirs, 0);
  std::memcpy(b->recentDirs, list.data(), sizeof b->recentDirs);

  CDirTimes candidates;
  std::set<std::string> offered;
  for (int n = in.ConsumeIntegralInRange(0, 64); n > 0 && in.remaining_bytes(); --n) {
    std::string target = Target(in);
    CheckHelpers(target);
    offered.insert(target);
    candidates.Add(target, in.ConsumeIntegral<uint64_t>());
  }

  std::vector<std::string> oldEntries = ReadRecentEntries(b);
  std::vector<FolderState> states;
  for (size_t i = 0; i < oldEntries.size(); ++i)
    states.push_back(FolderState{in.ConsumeBool(), in.ConsumeBool(), in.ConsumeIntegral<uint64_t>()});
  std::set<std::string> existing;
  size_t probed = 0;
  auto probe = [&](const std::string& path) {
    FUZZ_CHECK(probed < states.size() && path == oldEntries[probed]);
    FolderState state = states[probed++];
    if (state.exists) {
      existing.insert(path);
      existing.insert(WithoutTrailingBackslash(path));
    }
    return state;
  };

  int maxRecent = b->nMaxRecent < 0 ? 0 : (b->nMaxRecent > kMaxRecentDirs ? kMaxRecentDirs : b->nMaxRecent);
  int count = MergeIntoRecentList(b, std::move(candidates), oldEntries, probe);
  FUZZ_CHECK(count >= 0 && count <= maxRecent && size_t(count) <= oldEntries.size());
  FUZZ_CHECK(b->nRecent == count);
  std::set<std::string> folders;
  for (int i = 0; i < count; ++i) {
    const char* entry = b->recentDirs[i];
    FUZZ_CHECK(std::memchr(entry, 0, kDirLen) != nullptr);
    FUZZ_CHECK(offered.count(entry) || existing.count(entry));
    FUZZ_CHECK(folders.insert(Key(entry)).second);
  }
  return 0;
}
