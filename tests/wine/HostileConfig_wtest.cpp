// A configuration folder that a careless user or another program could have
// left: 500 entries in one level, names of 250 characters, reserved
// characters, unreadable shortcuts, a text favourite of 10 MB and folders
// named like numbered entries. The store loads it, the menu compiles into a
// region the hook library accepts and shows, and no file goes missing except
// the malformed numbered ones (which the store recycles). A settings.cfg of
// random bytes loads as the defaults.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FavFixture.h"
#include "FavRegion.h"
#include "FavoritesCompile.h"
#include "RootSwitch.h"
#include "SettingsFile.h"
#include "SharedBlock.h"
#include "wtest.h"

using wtest::FavFixture;

namespace {

std::wstring Wide(const std::string& ansi) {
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &out[0], n);
  return out;
}

// Long paths need the wide calls with the \\?\ prefix; the store itself only
// ever reaches the names that fit 259 characters.
std::wstring LongPath(const std::string& root, const std::string& rel) {
  return L"\\\\?\\" + Wide(root + (rel.empty() ? "" : "\\" + rel));
}

bool MakeFileLong(const std::string& root, const std::string& rel, const std::string& content) {
  HANDLE h = CreateFileW(LongPath(root, rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr) &&
            written == content.size();
  return CloseHandle(h) && ok;
}

bool MakeFolderLong(const std::string& root, const std::string& rel) {
  return CreateDirectoryW(LongPath(root, rel).c_str(), nullptr) != 0;
}

uint64_t ContentHash(const std::wstring& path, uint64_t* size) {
  uint64_t hash = 1469598103934665603ull;
  *size = 0;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  static char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) {
    for (DWORD i = 0; i < got; ++i) hash = (hash ^ uint8_t(buf[i])) * 1099511628211ull;
    *size += got;
  }
  CloseHandle(h);
  return hash;
}

// Every file below the folder by content (size and hash), and the number of folders.
struct Inventory {
  std::map<std::pair<uint64_t, uint64_t>, int> files;
  int folders = 0;
};

void Walk(const std::wstring& dir, Inventory* inv) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring path = dir + L"\\" + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ++inv->folders;
      Walk(path, inv);
    } else {
      uint64_t size = 0;
      uint64_t hash = ContentHash(path, &size);
      ++inv->files[{size, hash}];
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

Inventory Take(const std::string& root) {
  Inventory inv;
  Walk(LongPath(root, ""), &inv);
  return inv;
}

// What `before` holds that `after` lacks, as a count of files.
int Missing(const Inventory& before, const Inventory& after) {
  int missing = 0;
  for (const auto& [key, count] : before.files) {
    auto it = after.files.find(key);
    missing += std::max(0, count - (it == after.files.end() ? 0 : it->second));
  }
  return missing;
}

int CountItems(const trv::FavTree& t, HTREEITEM parent) {
  int n = 0;
  for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) n += 1 + CountItems(t, c);
  return n;
}

struct Block {
  trv::SharedBlock* b = static_cast<trv::SharedBlock*>(
      VirtualAlloc(nullptr, sizeof(trv::SharedBlock), MEM_COMMIT, PAGE_READWRITE));
  ~Block() { VirtualFree(b, 0, MEM_RELEASE); }
};

struct MenuWatch {
  int ticks = 0;
  bool shown = false;
};
MenuWatch g_watch;

// Notes the open menu's window, then closes the menu.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  if (popup && IsWindowVisible(popup)) g_watch.shown = true;
  if (g_watch.shown || ++g_watch.ticks >= 20) EndMenu();
}

// Shows the menu at the screen's corner until the timer closes it.
bool ShowMenu(HMENU menu) {
  HWND owner = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0,
                               40, 40, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(owner);
  g_watch = MenuWatch();
  UINT_PTR timer = SetTimer(nullptr, 0, 250, CloseMenu);
  TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, 0, owner, nullptr);
  KillTimer(nullptr, timer);
  DestroyWindow(owner);
  return g_watch.shown;
}

constexpr int kManyTexts = 480;
constexpr int kManyShortcuts = 20;

// The folder; returns how many files in it are malformed numbered entries.
int MakeHostileStore(FavFixture& f) {
  const std::string& root = f.dir.Root();
  for (int i = 0; i < kManyTexts; ++i) {
    char name[32];
    wsprintfA(name, "Entry %03d.QZ%02x", i, i % 256);
    f.MakeFile(name, "C:\\targets\\" + std::to_string(i) + "\\");
  }
  std::string docs = f.TargetFolder("docs");
  for (int i = 0; i < kManyShortcuts; ++i)
    f.Link("Link " + std::to_string(i) + ".lnk", docs, ("ObranticVM " + std::to_string(i)).c_str());

  // 250 characters: too long for a path under the root, so neither loaded nor renamed.
  MakeFileLong(root, std::string(245, 'L') + ".QZ01", "long text favourite");
  MakeFolderLong(root, std::string(250, 'F'));
  MakeFileLong(root, std::string(246, 'S') + ".lnk", "long shortcut name");
  // The longest name whose path still fits.
  f.MakeFile(std::string(258 - root.size() - 5, 'M') + ".QZ02", "C:\\longest\\");

  // Reserved characters encoded, hand-made encodings, and characters the
  // encoding leaves as they are, which no file name on Windows may hold.
  f.MakeFile("a%3Ab%2A%3F%22%5C%2F%25.QZ03", "C:\\reserved\\");
  f.MakeFile("pipe%7Cless%3Cmore%3E.QZ0b", "C:\\pipe\\");
  f.MakeFile("100%.QZ04", "C:\\percent\\");
  f.MakeFile("%41%42.QZ05", "C:\\hand encoded\\");
  f.MakeFile("Caf%E9 & Co; [x] {y} #1 ~!@$^=+',.QZ06", "C:\\punctuation\\");
  f.MakeFile("%00%zz%.QZ07", "C:\\bad escapes\\");

  // Shortcuts that cannot be read: junk bytes, and one held open by another program.
  f.MakeFile("broken.lnk", std::string(300, '\x7f'));
  f.Link("locked.lnk", docs, "ObranticVM 3");

  // 10 MB text favourites: one line longer than any path, and a usual one.
  std::string big(10 * 1024 * 1024, 'B');
  big[300] = '\r';
  big[301] = '\n';
  f.MakeFile("Big line.QZ08", big);
  std::string usual = "C:\\big\\\r\n" + big;
  f.MakeFile("Big usual.QZ09", usual);

  // Folders named like numbered entries, and files that only look like them.
  f.MakeFolder("Sub.QZ0a");
  f.MakeFile("Sub.QZ0a\\Inner.QZ00", "C:\\inner\\");
  f.MakeFolder("Sub.QZ0a\\Nested");
  f.MakeFile("Sub.QZ0a\\Nested\\Deep.QZ00", "C:\\deep\\");
  f.MakeFolder("Odd.QZzz");
  f.MakeFile("Odd.QZzz\\kept.txt", "inside a folder shaped like a number");
  f.MakeFolder("Entry 000.QZ00.QZ01");
  f.MakeFolder("Plain");
  f.MakeFile("Plain\\loose file.txt", "a file the user put here");
  f.MakeFile("settings.cfg", "nMaxRecent = 8\r\n");
  f.MakeFile("notes.txt", "not a favourite");
  f.MakeFile("x.QZ1", "malformed 1");
  f.MakeFile("y.QZ", "malformed 2");
  f.MakeFile("z.QZzz", "malformed 3");
  return 3;
}

}  // namespace

WTEST(HostileConfig, LoadsCompilesShowsAndKeepsTheFiles) {
  FavFixture f;
  int malformed = MakeHostileStore(f);
  Inventory before = Take(f.dir.Root());
  WCHECK(before.files.size() > size_t(kManyTexts + kManyShortcuts));

  HANDLE locked = CreateFileA(f.Path("locked.lnk").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  WCHECK(locked != INVALID_HANDLE_VALUE);
  f.store.Refresh();  // false: some names do not fit; nothing else is asked of it here
  trv::FavTree t = f.Tree();
  int loaded = CountItems(t, nullptr);
  WCHECK(loaded >= kManyTexts + kManyShortcuts);
  WCHECK(f.Find("a:b*?\"\\/%") != nullptr);
  WCHECK(f.Find("Deep") != nullptr);

  Block block;
  trv::CompileResult result;
  uint32_t length = trv::CompileFavoritesMenu(f.store, block.b, &result);
  CloseHandle(locked);
  WCHECK(length > 0);
  WCHECK_EQ(result.entries + result.leftOut, loaded);
  // The hook library shows the menu only from a region that passes its check.
  WCHECK(trv::CheckFavoritesRegion(block.b->favMenu, trv::kFavMenuSize, block.b->favPoolOffset));
  HMENU menu = LoadMenuIndirectA(block.b->favMenu);
  WCHECK(menu != nullptr);
  if (menu) {
    WCHECK(GetMenuItemCount(menu) >= kManyTexts + kManyShortcuts);
    WCHECK(ShowMenu(menu));
    DestroyMenu(menu);
  }

  // A second load of what the first one left changes nothing on disk.
  Inventory after = Take(f.dir.Root());
  f.store.Refresh();
  Inventory again = Take(f.dir.Root());
  WCHECK_EQ(Missing(before, after), malformed);
  WCHECK_EQ(Missing(after, before), 0);
  WCHECK_EQ(after.folders, before.folders);
  WCHECK_EQ(Missing(after, again), 0);
  WCHECK_EQ(Missing(again, after), 0);
}

namespace {

// Every name below `path`, folders with what they hold, in one text.
std::string Names(const std::string& path) {
  std::string out;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    out += name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) out += "{" + Names(path + "\\" + name) + "}";
    out += ";";
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

}  // namespace

// The judgement of a folder asked to become the configuration folder works
// through a hostile one (long names, many entries, folders shaped like
// numbers) without changing it, and refuses it. A folder it takes as it is
// is one the store's load leaves exactly as it was.
WTEST(HostileConfig, TheRootJudgementRefusesItAndTakesOnlyWhatTheStoreKeeps) {
  {
    FavFixture f;
    MakeHostileStore(f);
    Inventory before = Take(f.dir.Root());
    WCHECK(trv::ClassifyRootCandidate(f.dir.Root()) == trv::RootCandidate::kRefused);
    Inventory after = Take(f.dir.Root());
    WCHECK_EQ(Missing(before, after), 0);
    WCHECK_EQ(Missing(after, before), 0);
    WCHECK_EQ(after.folders, before.folders);
  }
  FavFixture f;
  f.MakeFile("Alpha.QZ00", "C:\\alpha");
  f.MakeFile("---.QZ01", "---");
  f.MakeFolder("a%3Ab.QZ02");
  f.MakeFile("a%3Ab.QZ02\\Inner.QZ00", "C:\\inner");
  f.Link("Docs.lnk", f.targets.Root(), "ObranticVM 3");
  WCHECK(trv::ClassifyRootCandidate(f.dir.Root()) == trv::RootCandidate::kFavoritesOnly);
  std::string before = Names(f.dir.Root());
  f.store.Refresh();
  WCHECK_EQ(CountItems(f.Tree(), nullptr), 5);
  WCHECK_STR(Names(f.dir.Root()), before);
}

WTEST(HostileConfig, RandomSettingsBytesGiveTheDefaults) {
  wtest::ScratchFolder empty("trv-cfg-none");
  wtest::ScratchFolder junk("trv-cfg-junk");
  std::vector<unsigned char> defaults(trv::kBlockSize), loaded(trv::kBlockSize);
  trv::SettingsEnv env;
  env.cxScreen = 1024;
  env.cyScreen = 768;
  std::string dirDefault = "C:\\", dirLoaded = "C:\\";
  bool trayDefault = false, trayLoaded = false;
  auto* b = reinterpret_cast<trv::SharedBlock*>(defaults.data());
  trv::InitNewBlock(b);
  trv::LoadSettings(b, empty.Root().c_str(), env, &trayDefault, &dirDefault);

  uint32_t seed = 12345;
  for (int round = 0; round < 4; ++round) {
    // Random bytes; later rounds sprinkle line ends and blanks between them.
    std::string bytes(64 * 1024, '\0');
    for (char& c : bytes) {
      seed = seed * 1103515245u + 12345u;
      c = char(seed >> 16);
      if (round >= 2 && (seed >> 8) % 16 == 0) c = "\r\n = -"[(seed >> 4) % 6];
    }
    junk.MakeFile("settings.cfg", bytes);
    auto* l = reinterpret_cast<trv::SharedBlock*>(loaded.data());
    trv::InitNewBlock(l);
    trv::LoadSettings(l, junk.Root().c_str(), env, &trayLoaded, &dirLoaded);
    WCHECK(std::equal(defaults.begin(), defaults.end(), loaded.begin()));
    WCHECK(trayLoaded == trayDefault);
    WCHECK_STR(dirLoaded.c_str(), dirDefault.c_str());
    WCHECK_EQ(l->nMaxRecent, 8);
    WCHECK_EQ(l->nRecent, 0);
    WCHECK_EQ(l->nExceptions, 0);
  }
}
