/*
 * Converts between a favourite's label, kind and number and the name its file or folder carries,
 * and works out the renames that put a level into display order. The functions compute on strings
 * and numbers alone and touch no file, so the caller carries out the renames. A name is built from
 * EncodeItemName and NumberSuffix in ItemFileName; it is read back by ParseNumberedName or
 * ParseShortcutName, whose stem DecodeItemName turns into the label. The steps from PlanRenumber
 * depend on one another and must be carried out in the order given.
 */
#include "FavNames.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

namespace trv {
namespace {

constexpr const char kEncoded[] = "%*?\"\\/:";
constexpr const char kMarker[] = "ObranticVM ";
constexpr const char kEditTag[] = "~trvedit-";
constexpr size_t kEditIdDigits = 8;
constexpr const char kEditTempExtension[] = ".new";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

std::string EditId(uint32_t id) {
  char hex[kEditIdDigits + 1];
  std::snprintf(hex, sizeof hex, "%08x", unsigned(id));
  return hex;
}

// kEditTag and eight hex digits at `at` of `name`, and nothing after them
// but `tail`.
bool IsEditTag(const std::string& name, size_t at, const std::string& tail) {
  size_t tag = std::strlen(kEditTag);
  // The exact length is checked first, so the compares and digit reads below stay inside the name.
  if (name.size() != at + tag + kEditIdDigits + tail.size()) return false;
  if (name.compare(at, tag, kEditTag) != 0) return false;
  for (size_t i = 0; i < kEditIdDigits; ++i)
    if (HexValue(name[at + tag + i]) < 0) return false;
  return name.compare(at + tag + kEditIdDigits, tail.size(), tail) == 0;
}

}  // namespace

std::string EditTempName(uint32_t id) { return kEditTag + EditId(id) + kEditTempExtension; }

std::string EditBackupName(const std::string& fileName, uint32_t id) {
  return fileName + "." + kEditTag + EditId(id);
}

bool IsEditTempName(const std::string& name) { return IsEditTag(name, 0, kEditTempExtension); }

bool ParseEditBackupName(const std::string& name, std::string* fileName) {
  // The suffix takes 18 characters: the dot, nine for the tag and eight digits. In
  // "Docs.lnk.~trvedit-00001a2b", 26 long, the dot is at 8 and the kept name is "Docs.lnk". A name
  // of 18 characters or fewer has no room for a file name and is refused.
  size_t suffix = 1 + std::strlen(kEditTag) + kEditIdDigits;
  if (name.size() <= suffix) return false;
  size_t dot = name.size() - suffix;
  if (name[dot] != '.' || !IsEditTag(name, dot + 1, "")) return false;
  if (fileName) *fileName = name.substr(0, dot);
  return true;
}

std::string EncodeItemName(const std::string& label) {
  std::string out;
  out.reserve(label.size());
  for (char c : label) {
    // strchr also finds the terminating zero of kEncoded, so a zero character is excluded first.
    // Encoding '%' itself keeps the coding reversible: the label "50%2F" becomes "50%252F" and
    // decodes to "50%2F" again.
    if (c != '\0' && std::strchr(kEncoded, c)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string DecodeItemName(const std::string& stem) {
  std::string out;
  out.reserve(stem.size());
  for (size_t i = 0; i < stem.size(); ++i) {
    int hi, lo;
    // "%00" stays: a label is a C string.
    if (stem[i] == '%' && i + 2 < stem.size() && (hi = HexValue(stem[i + 1])) >= 0 &&
        (lo = HexValue(stem[i + 2])) >= 0 && hi + lo > 0) {
      out += char(hi * 16 + lo);
      // Steps over the two digits; the decoded character is not scanned again, so "%252F" gives
      // "%2F" and not "/".
      i += 2;
    } else {
      out += stem[i];
    }
  }
  return out;
}

std::string NumberSuffix(int number) {
  char text[8];
  // The mask holds the suffix at the five characters that the parsers count back from the end; 256
  // would wrap to ".QZ00".
  std::snprintf(text, sizeof text, ".QZ%02x", unsigned(number) & 0xff);
  return text;
}

// A shortcut's name drops the number, which then has to be kept in the description that
// OrderFromDescription reads.
std::string ItemFileName(const std::string& label, int kind, int number) {
  return EncodeItemName(label) + (IsShortcutKind(kind) ? std::string(".lnk") : NumberSuffix(number));
}

bool ParseNumberedName(const std::string& name, std::string* stem, int* number) {
  size_t n = name.size();
  // ".QZ" must be upper case here, though the digits may be either: "Docs.QZ0a" gives "Docs" and
  // 10, "Docs.qz0a" is refused. Both outputs may be null and are left alone on failure.
  if (n < 5 || name.compare(n - 5, 3, ".QZ") != 0) return false;
  int hi = HexValue(name[n - 2]), lo = HexValue(name[n - 1]);
  if (hi < 0 || lo < 0) return false;
  if (stem) *stem = name.substr(0, n - 5);
  if (number) *number = hi * 16 + lo;
  return true;
}

bool MatchesNumberedPattern(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  return ext.size() >= 2 && ext.size() <= 4 && Lower(ext[0]) == 'q' && Lower(ext[1]) == 'z';
}

bool ParseShortcutName(const std::string& name, std::string* stem) {
  size_t n = name.size();
  if (n < 4 || LowerAscii(name.substr(n - 4)) != ".lnk") return false;
  if (stem) *stem = name.substr(0, n - 4);
  return true;
}

bool IsUnnumberedFolder(const std::string& name) {
  size_t n = name.size();
  return n < 5 || name.compare(n - 5, 3, ".QZ") != 0;
}

std::string NumberedFolderName(const std::string& name, int attempt) {
  std::string base = name;
  size_t from = name.size() > 5 ? name.size() - 5 : 0;
  size_t dot = name.find('.', from);
  if (dot != std::string::npos) base = name.substr(0, dot);
  // Decoding first keeps an existing escape from being encoded twice: "a%2Fb" stays as it is,
  // while "100%" becomes "100%25".
  base = EncodeItemName(DecodeItemName(base));
  if (attempt > 0) base += " " + std::to_string(attempt);
  return base + NumberSuffix(kUnnumbered);
}

int OrderFromDescription(const char* description) {
  if (!description || std::strncmp(description, kMarker, sizeof kMarker - 1) != 0) return 0;
  int value = 0;
  for (const char* p = description + sizeof kMarker - 1; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Stopping here keeps a long run of digits from overflowing the int.
    if (value > 999999) return 999999;
  }
  return value;
}

std::string NumberedLabel(const std::string& name, int attempt) {
  return attempt > 0 ? name + " " + std::to_string(attempt) : name;
}

std::string TextFavoriteTarget(const char* bytes, size_t length) {
  size_t n = 0;
  while (n < length && n < kTextTargetMax) {
    // The line break is counted in and then removed by the trailing cut below, together with a
    // '\r' before it.
    if (bytes[n++] == '\n') break;
  }
  std::string line(bytes, n);
  size_t zero = line.find('\0');
  if (zero != std::string::npos) line.resize(zero);
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 32) line.pop_back();
  return line;
}

std::vector<int> ProvisionalNumbers(int base) {
  std::vector<int> order;
  // The clamp makes the two loops yield each number from 0 to 255 exactly once. Base 240 gives 241
  // to 255, then 0 to 240; base -1 gives 0 to 255 and leaves the second loop empty.
  if (base < -1) base = -1;
  if (base > 255) base = 255;
  for (int n = base + 1; n <= 255; ++n) order.push_back(n);
  for (int n = 0; n <= base; ++n) order.push_back(n);
  return order;
}

bool PlanRenumber(const std::vector<RenumberEntry>& level, std::vector<RenameStep>* steps) {
  steps->clear();
  if (level.size() > size_t(kMaxLevelItems)) return false;

  // Names are keyed by lower-cased stem and number: the file system ignores case.
  typedef std::pair<std::string, int> Key;
  std::set<Key> taken;
  std::vector<size_t> pending;
  std::vector<int> current(level.size());
  for (size_t i = 0; i < level.size(); ++i) {
    current[i] = level[i].number;
    // A shortcut takes up a position in the level but its file name holds no number, so it needs
    // no rename and blocks none.
    if (IsShortcutKind(level[i].kind)) continue;
    taken.insert(Key(LowerAscii(level[i].stem), current[i]));
    if (current[i] != int(i)) pending.push_back(i);
  }

  auto move = [&](size_t i, int to) {
    std::string stem = LowerAscii(level[i].stem);
    taken.erase(Key(stem, current[i]));
    taken.insert(Key(stem, to));
    steps->push_back(RenameStep{i, current[i], to});
    current[i] = to;
  };

  // Each round either finishes one rename or frees a name; the bound is generous.
  for (size_t round = 0; !pending.empty() && round < 4 * level.size() + 4; ++round) {
    bool progressed = false;
    for (size_t k = 0; k < pending.size();) {
      size_t i = pending[k];
      if (!taken.count(Key(LowerAscii(level[i].stem), int(i)))) {
        move(i, int(i));
        pending.erase(pending.begin() + k);
        progressed = true;
      } else {
        ++k;
      }
    }
    if (progressed || pending.empty()) continue;

    // A cycle: park its first member on a number nobody holds or wants.
    size_t i = pending.front();
    std::string stem = LowerAscii(level[i].stem);
    // Parking on a number that a pending item of the same stem is waiting for would block that
    // item in turn.
    std::set<int> wanted;
    for (size_t j : pending)
      if (LowerAscii(level[j].stem) == stem) wanted.insert(int(j));
    int parking = -1;
    for (int n = 255; n >= 0 && parking < 0; --n)
      if (!taken.count(Key(stem, n)) && !wanted.count(n)) parking = n;
    if (parking < 0) {
      // The steps collected so far are dropped, so a caller does not get half a plan.
      steps->clear();
      return false;
    }
    move(i, parking);
  }
  if (!pending.empty()) {
    steps->clear();
    return false;
  }
  return true;
}

bool HasLostCharacters(const std::string& target) {
  std::string path = target;
  if (!path.empty() && path[0] == '"') {
    size_t close = path.find('"', 1);
    // With the quotes gone the parameters are no longer looked at: a '?' in "/?" after the closing
    // quote does not count. Without a closing quote the whole rest is taken.
    path = path.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  // This comes after the unquoting, so the prefix is also recognised inside quotes.
  if (path.compare(0, 4, "\\\\?\\") == 0) path.erase(0, 4);
  return path.find('?') != std::string::npos;
}

}  // namespace trv
