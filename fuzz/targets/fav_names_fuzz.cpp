// Names of the favourites store as the control program finds them on disk
// (made by the program or by hand) and the first bytes of text favourites:
// decoding undoes encoding, encoded names hold no character a file name may
// not, numbered names parse back, and a renumber plan renames without ever
// taking a name that is in use and ends with every item at its position.
#include <fuzzer/FuzzedDataProvider.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FavNames.h"
#include "FuzzCheck.h"

using namespace trv;

namespace {

void CheckLabel(const std::string& label, int number) {
  std::string stem = EncodeItemName(label);
  FUZZ_CHECK(DecodeItemName(stem) == label);
  FUZZ_CHECK(stem.find_first_of("*?\"\\/:") == std::string::npos);
  for (int kind = FAV_SUBMENU; kind <= FAV_SEPARATOR; ++kind) {
    std::string parsed;
    int n = -1;
    FUZZ_CHECK(ParseNumberedName(ItemFileName(label, kind, number), &parsed, &n));
    FUZZ_CHECK(parsed == stem && n == (number & 0xff));
  }
  std::string shortcutStem;
  FUZZ_CHECK(ParseShortcutName(ItemFileName(label, FAV_FOLDER, number), &shortcutStem));
  FUZZ_CHECK(shortcutStem == stem);
}

// A name found on disk, as the store reads and renames it.
void CheckFoundName(const std::string& name, int attempt) {
  std::string stem;
  int number = -1;
  if (ParseNumberedName(name, &stem, &number)) {
    FUZZ_CHECK(number >= 0 && number < kMaxLevelItems);
    FUZZ_CHECK(MatchesNumberedPattern(name));
    FUZZ_CHECK(!IsUnnumberedFolder(name));
  }
  ParseShortcutName(name, &stem);
  DecodeItemName(name);
  if (IsUnnumberedFolder(name)) {
    std::string renamed = NumberedFolderName(name, attempt);
    FUZZ_CHECK(ParseNumberedName(renamed, &stem, &number) && number == kUnnumbered);
    FUZZ_CHECK(!IsUnnumberedFolder(renamed) && MatchesNumberedPattern(renamed));
    FUZZ_CHECK(EncodeItemName(DecodeItemName(stem)) == stem);
  }
}

void CheckTextTarget(const std::string& bytes) {
  std::string target = TextFavoriteTarget(bytes.data(), bytes.size());
  FUZZ_CHECK(target.size() <= kTextTargetMax);
  FUZZ_CHECK(target.find('\0') == std::string::npos && target.find('\n') == std::string::npos);
  FUZZ_CHECK(target.empty() || static_cast<unsigned char>(target.back()) >= 32);
  int order = OrderFromDescription(bytes.c_str());
  FUZZ_CHECK(order >= 0 && order <= 999999);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// A level that can exist on disk: no two numbered entries share a name
// (the file system ignores case).
std::vector<RenumberEntry> Level(FuzzedDataProvider& in) {
  std::vector<RenumberEntry> level;
  std::set<std::pair<std::string, int>> names;
  for (int n = in.ConsumeIntegralInRange(0, 300); n > 0 && in.remaining_bytes(); --n) {
    RenumberEntry e{in.ConsumeRandomLengthString(3), in.ConsumeIntegralInRange(0, 4),
                    in.ConsumeIntegralInRange(0, 255)};
    if (!IsShortcutKind(e.kind) && !names.insert({Lower(e.stem), e.number}).second) continue;
    level.push_back(e);
  }
  return level;
}

void CheckRenumber(const std::vector<RenumberEntry>& level) {
  std::vector<RenameStep> steps;
  bool planned = PlanRenumber(level, &steps);
  // Below 128 items a free number for any cycle always exists.
  if (level.size() < 128) FUZZ_CHECK(planned);
  if (!planned) {
    FUZZ_CHECK(steps.empty());
    return;
  }
  std::set<std::pair<std::string, int>> disk;
  std::vector<int> current;
  for (const RenumberEntry& e : level) {
    current.push_back(e.number);
    if (!IsShortcutKind(e.kind)) disk.insert({Lower(e.stem), e.number});
  }
  for (const RenameStep& s : steps) {
    FUZZ_CHECK(s.entry < level.size() && !IsShortcutKind(level[s.entry].kind));
    FUZZ_CHECK(current[s.entry] == s.from);
    std::string stem = Lower(level[s.entry].stem);
    FUZZ_CHECK(disk.erase({stem, s.from}) == 1);
    FUZZ_CHECK(disk.insert({stem, s.to}).second);
    current[s.entry] = s.to;
  }
  for (size_t i = 0; i < level.size(); ++i)
    if (!IsShortcutKind(level[i].kind)) FUZZ_CHECK(current[i] == int(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int number = in.ConsumeIntegralInRange(0, 255);
  int attempt = in.ConsumeIntegralInRange(0, kFolderRenameAttempts);
  CheckLabel(in.ConsumeRandomLengthString(300), number);
  CheckFoundName(in.ConsumeRandomLengthString(300), attempt);
  CheckTextTarget(in.ConsumeRandomLengthString(600));
  CheckRenumber(Level(in));
  return 0;
}
