// settings.cfg and .ico reading on Windows: the replace step, CR LF lines
// and binary reads that the native tests cannot see.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CrashCut.h"
#include "IconFile.h"
#include "MutexMHeld.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "Settings_win.h"
#include "wtest.h"

using wtest::Exists;
using wtest::ReadWhole;

namespace {

// Tests saving and loading settings.cfg, and reading an .ico, against real files in a scratch
// folder. Each settings test gets its shared block from NewBlock, a zeroed byte vector run through
// InitNewBlock and then viewed as a SharedBlock, so the vector must outlive the pointer into it.
// The round-trip test saves one block and loads the text into a second one, so nothing passes
// between them in memory.
std::vector<unsigned char> NewBlock() {
  std::vector<unsigned char> mem(trv::kBlockSize, 0);
  trv::InitNewBlock(reinterpret_cast<trv::SharedBlock*>(mem.data()));
  return mem;
}

// Nothing but settings.cfg in the folder: no temporary, nothing set aside.
bool OnlyTheSettingsFile(const wtest::ScratchFolder& dir) {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA(dir.Path("*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool only = true;
  do {
    std::string name = fd.cFileName;
    if (name != "." && name != ".." && name != "settings.cfg") {
      std::printf("  left in the folder: %s\n", name.c_str());
      only = false;
    }
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return only;
}

BOOL WINAPI RefusingMoveFileEx(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

}  // namespace

WTEST(SettingsFile, SaveReplacesTheOldFileWithCrLfLines) {
  wtest::ScratchFolder dir("trv-cfg");
  std::string cfg = dir.MakeFile("settings.cfg", "nMaxRecent = 3\r\n");
  std::vector<unsigned char> mem = NewBlock();
  auto* b = reinterpret_cast<trv::SharedBlock*>(mem.data());
  b->nMaxRecent = 5;
  b->nRecent = 1;
  lstrcpyA(b->recentDirs[0], "C:\\Windows\\");
  WCHECK(trv::SaveSettings(b, dir.Root().c_str(), trv::PageChecks(), "C:\\",
                           SettingsFileSteps()));

  std::string text = ReadWhole(cfg);
  WCHECK(text.compare(0, 17, "nMaxRecent = 5\r\nn") == 0);
  WCHECK(text.find("--- Recent ---\r\nC:\\Windows\\\r\n--- Recent ---\r\n") != std::string::npos);
  WCHECK(OnlyTheSettingsFile(dir));
  WCHECK(trv::IsConfigFolder(dir.Root().c_str()));

  std::vector<unsigned char> mem2 = NewBlock();
  auto* loaded = reinterpret_cast<trv::SharedBlock*>(mem2.data());
  bool tray = false;
  std::string currentDir;
  trv::LoadSettings(loaded, dir.Root().c_str(), trv::SettingsEnv(), &tray, &currentDir);
  WCHECK_EQ(loaded->nMaxRecent, 5);
  WCHECK_EQ(loaded->nRecent, 1);
  WCHECK_STR(loaded->recentDirs[0], "C:\\Windows\\");
  WCHECK_STR(currentDir.c_str(), "C:\\");
  WCHECK(tray);
}

WTEST(SettingsFile, FailedSaveKeepsTheOldFile) {
  wtest::ScratchFolder dir("trv-cfg");
  std::string cfg = dir.MakeFile("settings.cfg", "nMaxRecent = 3\r\n");
  std::vector<unsigned char> mem = NewBlock();
  WCHECK(!trv::SaveSettings(reinterpret_cast<trv::SharedBlock*>(mem.data()), dir.Root().c_str(),
                            trv::PageChecks(), "", SettingsFileSteps(RefusingMoveFileEx)));
  std::string text = ReadWhole(cfg);
  WCHECK_STR(text.c_str(), "nMaxRecent = 3\r\n");
  WCHECK(OnlyTheSettingsFile(dir));
}

// The file's recent list goes into the block under mutex M. Held by a host
// that does not let go, the block keeps its list whole, and the load says
// the file was not read, so that no save goes over the file's list.
WTEST(SettingsFile, LoadTakesTheRecentListUnderMutexM) {
  wtest::ScratchFolder dir("trv-cfg");
  dir.MakeFile("settings.cfg", "nMaxRecent = 3\r\nnPixelsLeft = 4\r\n--- Recent ---\r\nC:\\a\\\r\n--- Recent ---\r\n");
  std::vector<unsigned char> mem = NewBlock();
  auto* b = reinterpret_cast<trv::SharedBlock*>(mem.data());
  b->nMaxRecent = 20;
  b->nRecent = 2;
  lstrcpyA(b->recentDirs[0], "C:\\host\\");
  lstrcpyA(b->recentDirs[1], "C:\\other\\");
  bool tray = false;
  std::string currentDir;

  wtest::MutexMHeld held;
  WCHECK(held.held());
  WCHECK(LoadSettingsFrom(b, dir.Root(), &tray, &currentDir) == trv::SettingsLoad::kUnreadable);
  WCHECK_EQ(b->nPixelsLeft, 4);
  WCHECK_EQ(b->nMaxRecent, 20);
  WCHECK_EQ(b->nRecent, 2);
  WCHECK_STR(b->recentDirs[0], "C:\\host\\");
  WCHECK_STR(b->recentDirs[1], "C:\\other\\");
  WCHECK(held.Release());

  WCHECK(LoadSettingsFrom(b, dir.Root(), &tray, &currentDir) == trv::SettingsLoad::kRead);
  WCHECK_EQ(b->nMaxRecent, 3);
  WCHECK_EQ(b->nRecent, 1);
  WCHECK_STR(b->recentDirs[0], "C:\\a\\");
}

// Image bytes that text mode would change (CR LF, Ctrl-Z) arrive unchanged.
WTEST(IconFile, ImagesAreReadAsRawBytes) {
  wtest::ScratchFolder dir("trv-ico");
  const unsigned char image[] = {0x0d, 0x0a, 0x1a, 0x0d, 0x00, 0x0a, 0xff, 0x1a};
  std::string ico("\0\0\1\0\1\0", 6);
  // The image offset is 22: 6 header bytes plus this 16-byte entry.
  const unsigned char entry[16] = {16, 16, 16, 0, 1, 0, 4, 0, sizeof(image), 0, 0, 0, 22, 0, 0, 0};
  ico.append(reinterpret_cast<const char*>(entry), sizeof(entry));
  ico.append(reinterpret_cast<const char*>(image), sizeof(image));
  std::string path = dir.MakeFile("favorite.ico", ico);

  std::vector<unsigned char> area(trv::kImageAreaSize, 0xcc);
  // The entry takes 14 bytes in the result instead of the file's 16, so the total is 6 + 14 + 8 =
  // 28 and the image starts at 20, not 22.
  WCHECK_EQ(trv::ReadIconFile(path.c_str(), area.data(), area.size()), 6 + 14 + sizeof(image));
  WCHECK(memcmp(&area[20], image, sizeof(image)) == 0);
}

namespace {

// Settings that differ from the defaults and from each other in every part:
// keys, page checks, the current folder, the recent list and the exceptions.
struct SettingsState {
  std::vector<unsigned char> mem = NewBlock();
  trv::PageChecks checks;
  std::string currentDir;
  trv::SharedBlock* Block() { return reinterpret_cast<trv::SharedBlock*>(mem.data()); }
  std::string Text() { return trv::SettingsText(Block(), checks, currentDir); }
};

void Fill(SettingsState* s, int n, const char* name) {
  trv::SharedBlock* b = s->Block();
  b->nPixelsLeft = 10 + n;
  b->nMaxRecent = int16_t(3 + n);
  b->DisplayButtons = 0x100u + n;
  b->ResizeWidth = int16_t(140 + n);
  b->wFavKey = uint16_t(0x41 + n);
  b->RecentSort = uint8_t(n & 1);
  b->nRecent = 2;
  lstrcpyA(b->recentDirs[0], (std::string("C:\\") + name + "\\").c_str());
  lstrcpyA(b->recentDirs[1], "C:\\both\\");
  b->nExceptions = 1;
  lstrcpyA(b->exceptions[0], (std::string("04 ") + name).c_str());
  s->checks.trayIcon = (n & 1) != 0;
  s->checks.recentSort = b->RecentSort != 0;
  s->checks.sysTopmost = (n & 2) != 0;
  s->currentDir = std::string("C:\\") + name;
}

// What the next start reads: the load with its recovery, as a save's text.
std::string NextStartReads(const std::string& folder, trv::SettingsLoad* result) {
  SettingsState loaded;
  bool tray = false;
  *result = LoadSettingsFrom(loaded.Block(), folder, &tray, &loaded.currentDir);
  const trv::SharedBlock* b = loaded.Block();
  loaded.checks.trayIcon = tray;
  loaded.checks.recentPath = b->RecentPath != 0;
  loaded.checks.recentSort = b->RecentSort != 0;
  loaded.checks.recentFromWin = b->RecentFromWin != 0;
  loaded.checks.sysTopmost = b->SysTopmost != 0;
  loaded.checks.sysRollup = b->SysRollup != 0;
  return loaded.Text();
}

}  // namespace

// A save stopped after each of its steps on disk, with MoveFileExA and
// without it (Windows 9x: aside, in, the old one goes): the next start reads
// the old settings or the new ones, whole, and finds nothing of the save
// left over.
WTEST(SettingsFile, ASaveCutAfterAnyStepLeavesTheOldSettingsOrTheNew) {
  struct {
    const char* what;
    trv::gate::MoveFileExAFn moveFileEx;
    int steps;
  } systems[] = {{"with MoveFileExA", trv::gate::SystemMoveFileEx(), 3},
                 {"without MoveFileExA", nullptr, 5}};
  SettingsState before, after;
  Fill(&before, 1, "before");
  Fill(&after, 2, "after");
  WCHECK(before.Text() != after.Text());
  for (const auto& system : systems) {
    std::printf("  %s\n", system.what);
    std::unique_ptr<wtest::ScratchFolder> dir;
    std::string cfg;
    auto setup = [&] {
      dir.reset(new wtest::ScratchFolder("trv-cut"));
      cfg = dir->Path("settings.cfg");
      WCHECK(trv::SaveSettings(before.Block(), dir->Root().c_str(), before.checks,
                               before.currentDir, SettingsFileSteps()));
    };
    auto operation = [&] {
      WCHECK(trv::SaveSettings(after.Block(), dir->Root().c_str(), after.checks, after.currentDir,
                               SettingsFileSteps(system.moveFileEx)));
    };
    auto check = [&](const wtest::CutRun& run) {
      // The new settings count from the step that gives settings.cfg its new content.
      bool newIn = run.cutAfter == 0;
      for (const std::string& step : run.steps)
        newIn = newIn || step == "replace " + cfg || step == "rename " + cfg;
      trv::SettingsLoad result;
      std::string read = NextStartReads(dir->Root(), &result);
      WCHECK(result == trv::SettingsLoad::kRead);
      WCHECK_STR(read, newIn ? after.Text() : before.Text());
      WCHECK(OnlyTheSettingsFile(*dir));
    };
    WCHECK_EQ(wtest::CutAfterEveryStep(setup, operation, check), system.steps);
  }
}
