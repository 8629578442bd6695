// settings.cfg and .ico reading on Windows: the replace step, CR LF lines
// and binary reads that the native tests cannot see.
#include <windows.h>

#include <string>
#include <vector>

#include "IconFile.h"
#include "MutexMHeld.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "Settings_win.h"
#include "wtest.h"

using wtest::Exists;
using wtest::ReadWhole;

namespace {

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
  const unsigned char entry[16] = {16, 16, 16, 0, 1, 0, 4, 0, sizeof(image), 0, 0, 0, 22, 0, 0, 0};
  ico.append(reinterpret_cast<const char*>(entry), sizeof(entry));
  ico.append(reinterpret_cast<const char*>(image), sizeof(image));
  std::string path = dir.MakeFile("favorite.ico", ico);

  std::vector<unsigned char> area(trv::kImageAreaSize, 0xcc);
  WCHECK_EQ(trv::ReadIconFile(path.c_str(), area.data(), area.size()), 6 + 14 + sizeof(image));
  WCHECK(memcmp(&area[20], image, sizeof(image)) == 0);
}
