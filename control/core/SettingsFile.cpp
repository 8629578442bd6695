#include "SettingsFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace trv {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

constexpr char kRecentMarker[] = "--- Recent ---";
constexpr char kExceptionsMarker[] = "--- Exceptions ---";
constexpr int kDefaultMaxRecent = 8;
constexpr int kDefaultPixelsLeft = 2;
constexpr int kDefaultResize = 125;
constexpr int kDefaultWantClickDir = 1;

// More than any entry or path can hold; the rest of a longer line is dropped.
constexpr size_t kLineKeep = 1024;

// The file's bytes in blocks: getc locks the stream on every call, which
// made reading a settings file cost more than opening it.
class ByteReader {
 public:
  explicit ByteReader(FILE* f) : f_(f) {}
  int Get() {
    if (pos_ == len_) {
      len_ = std::fread(buf_, 1, sizeof buf_, f_);
      pos_ = 0;
      if (len_ == 0) return EOF;
    }
    return static_cast<unsigned char>(buf_[pos_++]);
  }
  // Gives back the byte the last Get returned.
  void Unget() { --pos_; }

 private:
  FILE* f_;
  char buf_[8192];
  size_t pos_ = 0, len_ = 0;
};

// One line of the file; it ends at LF, CR or CR LF. Only the text before a
// NUL byte counts, as with the C strings the entries are. A line longer than
// kLineKeep is read to its end and the excess dropped, so an overlong entry
// is cut and its tail never becomes an entry, key or marker line of its own.
bool ReadLine(ByteReader& in, std::string* line) {
  line->clear();
  int c = in.Get();
  if (c == EOF) return false;
  bool dropping = false;
  for (; c != EOF && c != '\n' && c != '\r'; c = in.Get()) {
    if (c == 0 || line->size() >= kLineKeep) dropping = true;
    if (!dropping) line->push_back(static_cast<char>(c));
  }
  if (c == '\r') {
    int next = in.Get();
    if (next != '\n' && next != EOF) in.Unget();
  }
  while (!line->empty() && static_cast<unsigned char>(line->back()) < 32) line->pop_back();
  return true;
}

bool StartsWith(const std::string& line, const char* prefix) {
  return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The value of a "key = value" line, or null when the line sets another key.
const char* ValueOf(const std::string& line, const char* key) {
  size_t n = std::strlen(key);
  if (line.compare(0, n, key) != 0 || line.compare(n, 3, " = ") != 0) return nullptr;
  return line.c_str() + n + 3;
}

// Leading blanks, optional sign, digits; 0 without digits. Values beyond the
// 32-bit range clamp to its ends.
int32_t ParseNumber(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int64_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    if (value > INT64_C(2147483648)) value = INT64_C(2147483648);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

int16_t To16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
uint8_t ToFlag(int32_t v) { return v != 0 ? 1 : 0; }

// 0..32; a negative count switches the recent list off like 0 does.
int16_t ClampMaxRecent(int32_t v) {
  if (v < 0) return 0;
  return static_cast<int16_t>(v > kMaxRecentDirs ? kMaxRecentDirs : v);
}

// Copies text into a fixed field, cut to fit, zero-filled behind it.
void CopyCut(char* field, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memset(field, 0, size);
  std::memcpy(field, text, n);
}

void SetScreenFields(SharedBlock* b, const SettingsEnv& env) {
  int x = env.xVirtual, y = env.yVirtual, cx = env.cxVirtual, cy = env.cyVirtual;
  if (cx == 0 || cy == 0) {
    x = 0;
    y = 0;
    cx = env.cxScreen;
    cy = env.cyScreen;
  }
  b->xScreenRight = x + cx;
  b->yScreenBottom = y + cy - 32;
  // 95 percent in integers: the same result with x87 and SSE arithmetic.
  b->cxDialogMax = static_cast<int32_t>(int64_t{env.cxScreen} * 95 / 100);
  b->cyDialogMax = static_cast<int32_t>(int64_t{env.cyScreen} * 95 / 100) - 32;
}

void SetDefaults(SharedBlock* b, RecentPart* r, const SettingsEnv& env) {
  r->nMaxRecent = kDefaultMaxRecent;
  r->nRecent = 0;
  b->nPixelsLeft = kDefaultPixelsLeft;
  b->DisplayButtons = DB_DEFAULT;
  b->ResizeFlags = 1;
  b->ResizeHeight = kDefaultResize;
  b->ResizeWidth = kDefaultResize;
  b->nWantClickDir = kDefaultWantClickDir;
  b->nExceptions = 0;
  SetScreenFields(b, env);
  CopyCut(b->szFavAddLabel, sizeof(b->szFavAddLabel), env.favAddLabel.c_str());
  CopyCut(b->szFavKnownLabel, sizeof(b->szFavKnownLabel), env.favKnownLabel.c_str());
  CopyCut(b->szTopmostItem, sizeof(b->szTopmostItem), env.topmostItem.c_str());
  CopyCut(b->szRollupItem, sizeof(b->szRollupItem), env.rollupItem.c_str());
}

void ApplySetting(const std::string& line, SharedBlock* b, RecentPart* r, bool* trayIcon,
                  std::string* currentDir) {
  const char* v = nullptr;
  auto is = [&](const char* key) { return (v = ValueOf(line, key)) != nullptr; };
  if (is("nMaxRecent")) r->nMaxRecent = ClampMaxRecent(ParseNumber(v));
  else if (is("nPixelsLeft")) b->nPixelsLeft = ParseNumber(v);
  else if (is("nMaxPixelsLeft")) b->nMaxPixelsLeft = ParseNumber(v);
  else if (is("CurrentDir")) *currentDir = std::string(v).substr(0, kDirLen - 1);
  else if (is("DisplayButtons")) b->DisplayButtons = static_cast<uint32_t>(ParseNumber(v));
  else if (is("TrayIcon")) *trayIcon = ParseNumber(v) != 0;
  else if (is("RecentPath")) b->RecentPath = ToFlag(ParseNumber(v));
  else if (is("RecentSort")) b->RecentSort = ToFlag(ParseNumber(v));
  else if (is("RecentFromWin")) b->RecentFromWin = ToFlag(ParseNumber(v));
  else if (is("SysTopmost")) b->SysTopmost = ToFlag(ParseNumber(v));
  else if (is("SysRollup")) b->SysRollup = ToFlag(ParseNumber(v));
  else if (is("DetailesView")) b->DetailesView = static_cast<uint32_t>(ParseNumber(v));
  else if (is("ResizeFlags")) b->ResizeFlags = To16(ParseNumber(v));
  else if (is("ResizeHeight")) b->ResizeHeight = To16(ParseNumber(v));
  else if (is("ResizeWidth")) b->ResizeWidth = To16(ParseNumber(v));
  else if (is("wFavKey")) b->wFavKey = static_cast<uint16_t>(ParseNumber(v));
  else if (is("wFavMod")) b->wFavMod = static_cast<uint16_t>(ParseNumber(v));
  else if (is("wRecKey")) b->wRecKey = static_cast<uint16_t>(ParseNumber(v));
  else if (is("wRecMod")) b->wRecMod = static_cast<uint16_t>(ParseNumber(v));
  else if (is("bRecAddNum")) b->bRecAddNum = ToFlag(ParseNumber(v));
  else if (is("bNoXpStyle")) b->bNoXpStyle = ToFlag(ParseNumber(v));
  else if (is("nWantClickDir")) b->nWantClickDir = ParseNumber(v);
}

void AddRecent(RecentPart* r, const std::string& line) {
  int limit = r->nMaxRecent < 0 ? 0 : r->nMaxRecent;
  if (limit > kMaxRecentDirs) limit = kMaxRecentDirs;
  if (r->nRecent < 0 || r->nRecent >= limit) return;
  CopyCut(r->recentDirs[r->nRecent], kDirLen, line.c_str());
  ++r->nRecent;
}

// The entry an exceptions line gives. Lines of the old form "v notepad" (a
// letter, a blank, the name) become "04 notepad".
std::string ExceptionEntry(std::string line) {
  for (char& c : line) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  unsigned char second = line.size() >= 2 ? static_cast<unsigned char>(line[1]) : 0;
  if (second >= 33 && second <= 127) return line;
  unsigned flags = 0x00;
  char letter = line.empty() ? 0 : line[0];
  if (letter == '0') flags = EX_IGNORE;
  else if (letter == 'v') flags = EX_RESIZE_HEIGHT;
  else if (letter == 'h') flags = EX_RESIZE_WIDTH;
  char prefix[4];
  std::snprintf(prefix, sizeof(prefix), "%02x ", flags);
  return prefix + (line.size() > 2 ? line.substr(2) : std::string());
}

void AddException(SharedBlock* b, const std::string& line) {
  if (b->nExceptions < 0 || b->nExceptions >= kMaxExceptions) return;
  CopyCut(b->exceptions[b->nExceptions], kExceptionLen, ExceptionEntry(line).c_str());
  ++b->nExceptions;
}

void ReadSettings(FILE* f, SharedBlock* b, RecentPart* r, bool* trayIcon, std::string* currentDir) {
  enum class Section { None, Recent, Exceptions } section = Section::None;
  std::string line;
  ByteReader in(f);
  while (ReadLine(in, &line)) {
    switch (section) {
      case Section::None:
        if (StartsWith(line, kRecentMarker)) section = Section::Recent;
        else if (StartsWith(line, kExceptionsMarker)) section = Section::Exceptions;
        else ApplySetting(line, b, r, trayIcon, currentDir);
        break;
      case Section::Recent:
        if (StartsWith(line, kRecentMarker)) section = Section::None;
        else AddRecent(r, line);
        break;
      case Section::Exceptions:
        if (StartsWith(line, kExceptionsMarker)) section = Section::None;
        else AddException(b, line);
        break;
    }
  }
}

// A field's text up to its terminator, its end, or a line break (which would
// split the entry into two lines of the file).
std::string FieldLine(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != 0 && field[n] != '\n' && field[n] != '\r') ++n;
  return std::string(field, n);
}

// Collects the file's text and writes it with one call: a formatted write
// per line cost several times what the bytes themselves do.
class SettingsWriter {
 public:
  void Number(const char* key, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    Text(key, digits);
  }
  void Text(const char* key, const std::string& value) {
    text_ += key;
    text_ += " = ";
    Line(value);
  }
  // CR LF as Windows programs expect, on every system: the bytes the tests
  // see are the bytes the program writes.
  void Line(const std::string& line) {
    text_ += line.c_str();  // up to a NUL, as a C string
    text_ += "\r\n";
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string WriteSettings(const SharedBlock* b, const PageChecks& checks,
                          const std::string& currentDir, const RecentPart* recent) {
  SettingsWriter w;
  w.Number("nMaxRecent", recent ? recent->nMaxRecent : b->nMaxRecent);
  w.Number("nPixelsLeft", b->nPixelsLeft);
  w.Number("nMaxPixelsLeft", b->nMaxPixelsLeft);
  w.Text("CurrentDir", FieldLine(currentDir.c_str(), currentDir.size()));
  w.Number("DisplayButtons", static_cast<int32_t>(b->DisplayButtons));
  w.Number("TrayIcon", checks.trayIcon);
  w.Number("RecentPath", checks.recentPath);
  w.Number("RecentSort", checks.recentSort);
  w.Number("RecentFromWin", checks.recentFromWin);
  w.Number("SysTopmost", checks.sysTopmost);
  w.Number("SysRollup", checks.sysRollup);
  w.Number("DetailesView", static_cast<int32_t>(b->DetailesView));
  w.Number("ResizeFlags", b->ResizeFlags);
  w.Number("ResizeHeight", b->ResizeHeight);
  w.Number("ResizeWidth", b->ResizeWidth);
  w.Number("wFavKey", b->wFavKey);
  w.Number("wFavMod", b->wFavMod);
  w.Number("wRecKey", b->wRecKey);
  w.Number("wRecMod", b->wRecMod);
  w.Number("bRecAddNum", b->bRecAddNum);
  w.Number("bNoXpStyle", b->bNoXpStyle);
  w.Number("nWantClickDir", b->nWantClickDir);

  // The block's list may be junk, or moving when read without mutex M: bound the counts.
  int count = recent ? recent->nRecent : b->nRecent;
  const char(*dirs)[kDirLen] = recent ? recent->recentDirs : b->recentDirs;
  int nRecent = count < 0 ? 0 : (count > kMaxRecentDirs ? kMaxRecentDirs : count);
  w.Line(kRecentMarker);
  for (int i = 0; i < nRecent; ++i) w.Line(FieldLine(dirs[i], kDirLen));
  w.Line(kRecentMarker);

  int nExceptions = b->nExceptions < 0 ? 0
                    : (b->nExceptions > kMaxExceptions ? kMaxExceptions : b->nExceptions);
  w.Line(kExceptionsMarker);
  for (int i = 0; i < nExceptions; ++i) w.Line(FieldLine(b->exceptions[i], kExceptionLen));
  w.Line(kExceptionsMarker);
  return w.Text();
}

// Names taken by temporaries that outlived a crash of an earlier process
// with our id are passed over; a few tries, then the save gives up.
constexpr int kTempNameTries = 8;

unsigned NextWriteNumber() {
  static unsigned n = 0;  // saves run on one thread
  return ++n;
}

}  // namespace

std::string SettingsPath(const char* folder) {
  return std::string(folder ? folder : "") + kSeparator + "settings.cfg";
}

SettingsLoad LoadSettings(SharedBlock* b, const char* folder, const SettingsEnv& env,
                          bool* trayIcon, std::string* currentDir, RecentPart* recent) {
  if (!b || !recent) return SettingsLoad::kNoFile;
  RecentPart* r = recent;
  bool tray = true;
  std::string dir = currentDir ? *currentDir : std::string();
  SetDefaults(b, r, env);
  SettingsLoad result = SettingsLoad::kNoFile;
  if (folder) {
    errno = 0;
    if (FILE* f = std::fopen(SettingsPath(folder).c_str(), "rb")) {
      ReadSettings(f, b, r, &tray, &dir);
      result = std::ferror(f) ? SettingsLoad::kUnreadable : SettingsLoad::kRead;
      std::fclose(f);
    } else if (errno != ENOENT) {
      // Locked by another program, no access: the file is there all the same.
      result = SettingsLoad::kUnreadable;
    }
  }
  // A recent section ahead of a smaller nMaxRecent must not leave more
  // entries than the list may hold.
  if (r->nRecent > r->nMaxRecent) r->nRecent = r->nMaxRecent;
  b->bSwitchYZ = env.switchYZ ? 1 : 0;
  if (trayIcon) *trayIcon = tray;
  if (currentDir) *currentDir = dir;
  return result;
}

SettingsLoad LoadSettings(SharedBlock* b, const char* folder, const SettingsEnv& env,
                          bool* trayIcon, std::string* currentDir) {
  if (!b) return SettingsLoad::kNoFile;
  RecentPart recent;
  SettingsLoad result = LoadSettings(b, folder, env, trayIcon, currentDir, &recent);
  PutRecentPart(b, recent);
  return result;
}

void TakeRecentPart(const SharedBlock* b, RecentPart* part) {
  int n = b->nRecent < 0 ? 0 : (b->nRecent > kMaxRecentDirs ? kMaxRecentDirs : b->nRecent);
  std::memcpy(part->recentDirs, b->recentDirs, size_t(n) * kDirLen);
  part->nRecent = int16_t(n);
  part->nMaxRecent = b->nMaxRecent;
}

void PutRecentPart(SharedBlock* b, const RecentPart& part) {
  int n = part.nRecent < 0 ? 0 : (part.nRecent > kMaxRecentDirs ? kMaxRecentDirs : part.nRecent);
  std::memcpy(b->recentDirs, part.recentDirs, size_t(n) * kDirLen);
  b->nRecent = int16_t(n);
  b->nMaxRecent = part.nMaxRecent;
}

std::string SettingsText(const SharedBlock* b, const PageChecks& checks,
                         const std::string& currentDir, const RecentPart* recent) {
  return b ? WriteSettings(b, checks, currentDir, recent) : std::string();
}

std::string OwnTempPath(const char* folder, unsigned long writer, unsigned n) {
  return SettingsPath(folder) + "." + std::to_string(writer) + "-" + std::to_string(n) + ".tmp";
}

bool IsOwnTempName(const std::string& name, unsigned long* writer) {
  static const char kPrefix[] = "settings.cfg.";
  static const char kSuffix[] = ".tmp";
  size_t at = sizeof kPrefix - 1, end = name.size() - (sizeof kSuffix - 1);
  if (name.size() < at + 3 + sizeof kSuffix - 1 || name.compare(0, at, kPrefix) != 0 ||
      name.compare(end, std::string::npos, kSuffix) != 0)
    return false;
  // Digits, a hyphen, digits; case as the file system gives it.
  size_t dash = name.find('-', at);
  if (dash == std::string::npos || dash == at || dash + 1 >= end || dash - at > 10) return false;
  unsigned long long id = 0;
  for (size_t i = at; i < end; ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return false;
    if (i < dash) id = id * 10 + unsigned(name[i] - '0');
  }
  if (id > 0xffffffffULL) return false;
  if (writer) *writer = static_cast<unsigned long>(id);
  return true;
}

std::string AsidePath(const char* folder) { return SettingsPath(folder) + ".old"; }

bool SaveSettings(const SharedBlock* b, const char* folder, const PageChecks& checks,
                  const std::string& currentDir, const SettingsFileSteps& steps,
                  const RecentPart* recent) {
  if (!b || !folder || !steps.writeNew || !steps.replace || !steps.removeOwn) return false;
  std::string text = WriteSettings(b, checks, currentDir, recent);
  std::string temp;
  bool written = false;
  for (int i = 0; i < kTempNameTries && !written; ++i) {
    temp = OwnTempPath(folder, steps.writer, NextWriteNumber());
    written = steps.writeNew(temp, text);
  }
  if (!written) return false;
  if (steps.replace(temp, SettingsPath(folder), AsidePath(folder))) return true;
  steps.removeOwn(temp);
  return false;
}

namespace {

int Bounded(int n, int most) { return n < 0 ? 0 : (n > most ? most : n); }

bool SameExceptions(const SharedBlock& a, const SharedBlock& b) {
  int n = Bounded(a.nExceptions, kMaxExceptions);
  if (n != Bounded(b.nExceptions, kMaxExceptions)) return false;
  for (int i = 0; i < n; ++i)
    if (std::strncmp(a.exceptions[i], b.exceptions[i], kExceptionLen) != 0) return false;
  return true;
}

bool SameFolder(const char* a, const char* b) {
  for (int i = 0; i < kDirLen; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
    if (x == 0) return true;
  }
  return true;
}

bool Holds(const RecentPart& part, int count, const char* dir) {
  for (int i = 0; i < count; ++i)
    if (SameFolder(part.recentDirs[i], dir)) return true;
  return false;
}

}  // namespace

void KeepChangedSettings(SharedBlock* b, const SharedBlock& atLoad, const SharedBlock& file) {
#define TRV_KEEP_CHANGED(field) \
  if (b->field == atLoad.field) b->field = file.field;
  TRV_KEEP_CHANGED(nPixelsLeft)
  TRV_KEEP_CHANGED(nMaxPixelsLeft)
  TRV_KEEP_CHANGED(DisplayButtons)
  TRV_KEEP_CHANGED(RecentPath)
  TRV_KEEP_CHANGED(RecentSort)
  TRV_KEEP_CHANGED(RecentFromWin)
  TRV_KEEP_CHANGED(SysTopmost)
  TRV_KEEP_CHANGED(SysRollup)
  TRV_KEEP_CHANGED(DetailesView)
  TRV_KEEP_CHANGED(ResizeFlags)
  TRV_KEEP_CHANGED(ResizeHeight)
  TRV_KEEP_CHANGED(ResizeWidth)
  TRV_KEEP_CHANGED(bRecAddNum)
  TRV_KEEP_CHANGED(bNoXpStyle)
  TRV_KEEP_CHANGED(nWantClickDir)
#undef TRV_KEEP_CHANGED
  if (b->wFavKey == atLoad.wFavKey && b->wFavMod == atLoad.wFavMod) {
    b->wFavKey = file.wFavKey;
    b->wFavMod = file.wFavMod;
  }
  if (b->wRecKey == atLoad.wRecKey && b->wRecMod == atLoad.wRecMod) {
    b->wRecKey = file.wRecKey;
    b->wRecMod = file.wRecMod;
  }
  if (SameExceptions(*b, atLoad)) {
    int n = Bounded(file.nExceptions, kMaxExceptions);
    std::memcpy(b->exceptions, file.exceptions, size_t(n) * kExceptionLen);
    b->nExceptions = n;
  }
}

void KeepChangedRecent(RecentPart* live, const RecentPart& atLoad, const RecentPart& file) {
  RecentPart merged;
  merged.nMaxRecent = live->nMaxRecent == atLoad.nMaxRecent ? file.nMaxRecent : live->nMaxRecent;
  int most = Bounded(merged.nMaxRecent, kMaxRecentDirs);
  int nLive = Bounded(live->nRecent, kMaxRecentDirs);
  int nAtLoad = Bounded(atLoad.nRecent, kMaxRecentDirs);
  int nFile = Bounded(file.nRecent, kMaxRecentDirs);
  int n = 0;
  auto add = [&](const char* dir) {
    const void* end = std::memchr(dir, 0, kDirLen);  // an entry may fill its field
    std::string text(dir, end ? static_cast<const char*>(end) - dir : kDirLen);
    if (n < most && !Holds(merged, n, text.c_str())) CopyCut(merged.recentDirs[n++], kDirLen, text.c_str());
  };
  for (int i = 0; i < nLive; ++i)
    if (!Holds(atLoad, nAtLoad, live->recentDirs[i])) add(live->recentDirs[i]);
  for (int i = 0; i < nFile; ++i) add(file.recentDirs[i]);
  merged.nRecent = int16_t(n);
  *live = merged;
}

bool IsConfigFolder(const char* folder) {
  if (!folder) return false;
  FILE* f = std::fopen(SettingsPath(folder).c_str(), "rb");
  if (!f) return false;
  static const char* const kPrefixes[] = {"nMaxRecent =", "nPixelsLeft =", "CurrentDir =",
                                          "DisplayButtons ="};
  int found = 0;
  std::string line;
  ByteReader in(f);
  while (found < 4 && ReadLine(in, &line)) {
    for (const char* prefix : kPrefixes) {
      if (StartsWith(line, prefix)) {
        ++found;
        break;
      }
    }
  }
  std::fclose(f);
  return found >= 4;
}

}  // namespace trv
