/*
 * Picks a run of free menu ids for the recent folders, turns a chosen id back into a command, and
 * reads and splits a favourite's target. The base and count used to build the menu must also be
 * given when its result is classified. A favourite's value is then the offset for the path table
 * lookup, whose text goes on to be split for the shell.
 */
#include "TrayMenuCore.h"

#include <algorithm>

#include "SharedBlock.h"

namespace trv {

namespace {

constexpr uint32_t kFirstFreeId = kFirstFavoriteId;
constexpr size_t kMaxTargetChars = 279;  // a text favourite holds up to 279

}  // namespace

uint32_t ChooseRecentIdBase(std::vector<uint32_t> usedIds, int count) {
  if (count < 1 || count > kMaxRecentDirs) return 0;
  std::sort(usedIds.begin(), usedIds.end());
  usedIds.erase(std::unique(usedIds.begin(), usedIds.end()), usedIds.end());

  // With the list sorted, the first used id not below the run's start decides: the run is free if
  // that id lies past its end.
  auto isFree = [&](uint32_t first) {
    uint32_t last = first + (uint32_t)count - 1;
    if (first < kFirstFreeId || last > kLastMenuId) return false;
    auto at = std::lower_bound(usedIds.begin(), usedIds.end(), first);
    return at == usedIds.end() || *at > last;
  };
  if (isFree(kRecentIdPreferred)) return kRecentIdPreferred;

  // Walk the gaps between used ids from the top; the highest one that fits wins.
  uint32_t gapEnd = kLastMenuId + 1;  // exclusive
  // With count 32 and only 0xFF05 used, the top gap starts at 0xFF06 and the result is 0xFFE0.
  for (auto it = usedIds.rbegin();; ++it) {
    uint32_t gapStart = kFirstFreeId;
    if (it != usedIds.rend()) gapStart = std::max(*it + 1, kFirstFreeId);
    if (gapEnd >= gapStart + (uint32_t)count) return gapEnd - (uint32_t)count;
    if (it == usedIds.rend() || *it < kFirstFreeId) return 0;
    // The minimum keeps a used id above 0xFFFF from raising the end beyond the menu range.
    gapEnd = std::min(gapEnd, *it);
  }
}

int RecentEntryCount(int nRecent, int nMaxRecent) {
  int limit = std::clamp(nMaxRecent, 0, kMaxRecentDirs);
  return std::clamp(nRecent, 0, limit);
}

TrayCommand ClassifyTrayCommand(uint32_t id, uint32_t recentBase, int recentCount) {
  TrayCommand command;
  if (id == 0) return command;
  // Tested before favourites, because the recent run lies in the same id range.
  if (recentCount > 0 && recentBase >= kFirstFreeId && id >= recentBase &&
      id - recentBase < (uint32_t)recentCount) {
    command.kind = TrayCommand::kRecent;
    command.value = id - recentBase;
  } else if (id < kFirstFreeId) {
    command.kind = TrayCommand::kFixed;
    command.value = id;
  } else if (id <= kLastMenuId) {
    command.kind = TrayCommand::kFavorite;
    command.value = id;
  }
  return command;
}

bool ReadPathTableString(const uint8_t* region, size_t size, int32_t tableOffset,
                         uint32_t offset, std::string* out) {
  if (!region || tableOffset < 0 || offset < kFirstFreeId) return false;
  size_t start = (size_t)tableOffset + offset;
  if ((size_t)tableOffset >= size || start >= size) return false;
  const char* text = (const char*)region + start;
  size_t room = std::min(size - start, kMaxTargetChars + 1);
  size_t len = 0;
  while (len < room && text[len]) ++len;
  // Reaching room means no terminator was found before the region's end or within 280 bytes.
  if (len == room || len == 0) return false;
  out->assign(text, len);
  return true;
}

ShellCommand ParseShellTarget(const std::string& target) {
  ShellCommand result;
  if (!target.empty() && target.back() == '\\') {
    result.file = target;
    result.folder = true;
    return result;
  }
  size_t closing = target.size() > 1 && target[0] == '"' ? target.find('"', 1) : std::string::npos;
  if (closing == std::string::npos) {
    result.file = target;
    return result;
  }
  // For "a.exe" /x with its quotes, closing is 6, so the file is a.exe and the parameters start at
  // index 8.
  result.file = target.substr(1, closing - 1);
  // One character (normally a blank) separates the program from its parameters.
  if (closing + 2 <= target.size()) result.parameters = target.substr(closing + 2);
  return result;
}

}  // namespace trv
