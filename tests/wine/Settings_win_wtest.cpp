// The Windows side of settings.cfg: what the load takes from the system and
// the resource library, CfgDir written by a save, and the step that puts a
// saved file in place of the old one.
#include <windows.h>

#include <memory>
#include <string>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "ScratchFolder.h"
#include "Settings_win.h"
#include "resource_ids.h"
#include "wtest.h"

namespace {

// The program folder's resource library, as the control program uses it.
bool UseProgramResources() {
  static HMODULE res = LoadLibraryA("C:\\Trevalis\\TrvRes.dll");
  framework::SetResourceModule(res);
  return res != nullptr;
}

std::string ScratchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string path = std::string(temp) + "settings-win-test";
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

}  // namespace

WTEST(SettingsWin, SwitchYZFollowsTheVariablesExistence) {
  struct {
    const char* value;  // null: removed
    bool expected;
  } cases[] = {{nullptr, false}, {"", true}, {"1", true}, {"0", true}};
  for (const auto& c : cases) {
    SetEnvironmentVariableA("TRV_SWITCH_YZ", c.value);
    WCHECK_EQ(CollectSettingsEnv().switchYZ, c.expected);
  }
  SetEnvironmentVariableA("TRV_SWITCH_YZ", nullptr);
}

WTEST(SettingsWin, LabelsAndScreenComeFromTheSystem) {
  WCHECK(UseProgramResources());
  trv::SettingsEnv env = CollectSettingsEnv();
  WCHECK(!env.favAddLabel.empty());
  WCHECK(env.favAddLabel == framework::LoadResString(IDS_FAV_ADD_LABEL));
  WCHECK(env.favKnownLabel == framework::LoadResString(IDS_FAV_KNOWN_LABEL));
  WCHECK(env.topmostItem == framework::LoadResString(IDS_SYS_TOPMOST));
  WCHECK(env.rollupItem == framework::LoadResString(IDS_SYS_ROLLUP));
  WCHECK_EQ(env.cxScreen, GetSystemMetrics(SM_CXSCREEN));
  WCHECK_EQ(env.cyVirtual, GetSystemMetrics(SM_CYVIRTUALSCREEN));

  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock());
  bool tray = false;
  std::string currentDir;
  LoadSettingsFrom(b.get(), ScratchFolder() + "\\nothing-here", &tray, &currentDir);
  WCHECK(tray);
  WCHECK_STR(b->szFavAddLabel, env.favAddLabel.c_str());
  WCHECK_EQ(b->cxDialogMax, GetSystemMetrics(SM_CXSCREEN) * 95 / 100);
}

WTEST(SettingsWin, SaveWritesCfgDirThenTheFile) {
  UseProgramResources();
  std::string folder = ScratchFolder();
  RegDeleteKeyA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str());
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock());
  trv::InitNewBlock(b.get());
  bool tray = true;
  std::string currentDir;
  LoadSettingsFrom(b.get(), folder, &tray, &currentDir);
  b->nPixelsLeft = 31;
  WCHECK(SaveSettingsTo(b.get(), folder, trv::PageChecks(), "C:\\start here"));
  std::string cfgDir = ReadCfgDir();
  WCHECK_STR(cfgDir.c_str(), folder.c_str());

  std::unique_ptr<trv::SharedBlock> again(new trv::SharedBlock());
  trv::InitNewBlock(again.get());
  LoadSettingsFrom(again.get(), folder, &tray, &currentDir);
  WCHECK_EQ(again->nPixelsLeft, 31);
  WCHECK_STR(currentDir.c_str(), "C:\\start here");

  // No block: CfgDir is still written, the file is not.
  DeleteFileA((folder + "\\settings.cfg").c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str());
  WCHECK(!SaveSettingsTo(nullptr, folder, trv::PageChecks(), ""));
  cfgDir = ReadCfgDir();
  WCHECK_STR(cfgDir.c_str(), folder.c_str());
  WCHECK_EQ(GetFileAttributesA((folder + "\\settings.cfg").c_str()), INVALID_FILE_ATTRIBUTES);
  RemoveDirectoryA(folder.c_str());
}

namespace {

// A settings file of its own in a fresh folder, and a block to save.
struct SaveFixture {
  wtest::ScratchFolder dir{"settings-replace"};
  std::string cfg = dir.MakeFile("settings.cfg", "nPixelsLeft = 4\r\n");
  std::unique_ptr<trv::SharedBlock> block{new trv::SharedBlock()};
  SaveFixture() {
    UseProgramResources();
    trv::InitNewBlock(block.get());
    block->nPixelsLeft = 77;
  }
  bool Save() { return SaveSettingsTo(block.get(), dir.Root(), trv::PageChecks(), "", false); }
  std::string Content() const { return wtest::ReadWhole(cfg); }
  // Anything beside settings.cfg: a temporary, a file set aside.
  bool LeftOver() const {
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(dir.Path("*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool left = false;
    do {
      std::string name = fd.cFileName;
      left = left || (name != "." && name != ".." && name != "settings.cfg");
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return left;
  }
};

// What another program holding settings.cfg open does to it.
struct Holder {
  HANDLE h;
  Holder(const std::string& path, DWORD share)
      : h(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~Holder() { Close(); }
  void Close() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
};

DWORD g_fakeMoveError = 0;
BOOL WINAPI FailingMoveFileEx(LPCSTR, LPCSTR, DWORD) {
  SetLastError(g_fakeMoveError);
  return FALSE;
}

}  // namespace

// A save never replaces a file the user made read-only, nor one another
// program holds open, and says so.
WTEST(SettingsWin, AReadOnlyOrLockedFileIsLeftAsItIs) {
  {
    SaveFixture f;
    SetFileAttributesA(f.cfg.c_str(), FILE_ATTRIBUTE_READONLY);
    WCHECK(!f.Save());
    WCHECK_STR(f.Content().c_str(), "nPixelsLeft = 4\r\n");
    WCHECK(GetFileAttributesA(f.cfg.c_str()) & FILE_ATTRIBUTE_READONLY);
    WCHECK(!f.LeftOver());
    SetFileAttributesA(f.cfg.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  for (DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE)}) {
    std::printf("  held open with share mode %lu\n", share);
    SaveFixture f;
    Holder holder(f.cfg, share);
    WCHECK(holder.h != INVALID_HANDLE_VALUE);
    WCHECK(!f.Save());
    holder.Close();
    WCHECK_STR(f.Content().c_str(), "nPixelsLeft = 4\r\n");
    WCHECK(!f.LeftOver());
    WCHECK(f.Save());  // let go: the next save writes
    WCHECK(f.Content().find("nPixelsLeft = 77\r\n") != std::string::npos);
  }
}

// Moving the old file aside is for systems without MoveFileExA only: any
// other failure of MoveFileExA leaves the old file in place.
WTEST(SettingsWin, RenamingOnlyWhereMoveFileExIsMissing) {
  struct {
    const char* what;
    trv::gate::MoveFileExAFn moveFileEx;
    DWORD error;
    bool replaced;
  } cases[] = {
      {"the system's MoveFileExA", trv::gate::SystemMoveFileEx(), 0, true},
      {"no MoveFileExA", nullptr, 0, true},
      {"MoveFileExA not implemented", FailingMoveFileEx, ERROR_CALL_NOT_IMPLEMENTED, true},
      {"MoveFileExA refuses", FailingMoveFileEx, ERROR_ACCESS_DENIED, false},
      {"MoveFileExA finds the file in use", FailingMoveFileEx, ERROR_SHARING_VIOLATION, false},
  };
  WCHECK(trv::gate::SystemMoveFileEx() != nullptr);
  for (const auto& c : cases) {
    std::printf("  case: %s\n", c.what);
    SaveFixture f;
    std::string temp = f.dir.MakeFile("settings.cfg.tmp", "new");
    g_fakeMoveError = c.error;
    WCHECK_EQ(ReplaceWithFinishedFile(temp, f.cfg, f.cfg + ".old", c.moveFileEx), c.replaced);
    WCHECK_STR(f.Content().c_str(), c.replaced ? "new" : "nPixelsLeft = 4\r\n");
    WCHECK(!wtest::Exists(f.cfg + ".old"));
    WCHECK_EQ(wtest::Exists(temp), !c.replaced);
  }

  // Without MoveFileExA a read-only or held file stays too.
  {
    SaveFixture f;
    std::string temp = f.dir.MakeFile("settings.cfg.tmp", "new");
    SetFileAttributesA(f.cfg.c_str(), FILE_ATTRIBUTE_READONLY);
    WCHECK(!ReplaceWithFinishedFile(temp, f.cfg, f.cfg + ".old", nullptr));
    SetFileAttributesA(f.cfg.c_str(), FILE_ATTRIBUTE_NORMAL);
    WCHECK_STR(f.Content().c_str(), "nPixelsLeft = 4\r\n");
    WCHECK(!wtest::Exists(f.cfg + ".old"));
  }
  {
    SaveFixture f;
    std::string temp = f.dir.MakeFile("settings.cfg.tmp", "new");
    Holder holder(f.cfg, 0);
    WCHECK(!ReplaceWithFinishedFile(temp, f.cfg, f.cfg + ".old", nullptr));
    holder.Close();
    WCHECK_STR(f.Content().c_str(), "nPixelsLeft = 4\r\n");
    WCHECK(!wtest::Exists(f.cfg + ".old"));
  }
  // The first save of a folder has no old file to move.
  {
    SaveFixture f;
    DeleteFileA(f.cfg.c_str());
    std::string temp = f.dir.MakeFile("settings.cfg.tmp", "new");
    WCHECK(ReplaceWithFinishedFile(temp, f.cfg, f.cfg + ".old", nullptr));
    WCHECK_STR(f.Content().c_str(), "new");
  }
}

// Another writer's temporary, under the name every save once used, is none
// of ours: a save neither writes into it nor moves it in, held open or not.
WTEST(SettingsWin, ASecondWritersTemporaryIsLeftAlone) {
  for (bool held : {true, false}) {
    std::printf("  the other writer's file %s\n", held ? "held open" : "closed");
    SaveFixture f;
    std::string other = f.dir.MakeFile("settings.cfg.tmp", "the other writer's");
    HANDLE h = held ? CreateFileA(other.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr)
                    : INVALID_HANDLE_VALUE;
    WCHECK(!held || h != INVALID_HANDLE_VALUE);
    WCHECK(f.Save());
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    WCHECK(f.Content().find("nPixelsLeft = 77\r\n") != std::string::npos);
    WCHECK_STR(wtest::ReadWhole(other).c_str(), "the other writer's");
  }
}

// A save without MoveFileExA that stopped between its two renames left the
// old settings aside only: the next load reads them and puts them back.
WTEST(SettingsWin, TheLoadTakesBackTheFileSetAside) {
  SaveFixture f;
  WCHECK(MoveFileA(f.cfg.c_str(), (f.cfg + ".old").c_str()));
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock());
  trv::InitNewBlock(b.get());
  bool tray = true;
  std::string currentDir;
  WCHECK(LoadSettingsFrom(b.get(), f.dir.Root(), &tray, &currentDir) == trv::SettingsLoad::kRead);
  WCHECK_EQ(b->nPixelsLeft, 4);
  WCHECK_STR(f.Content().c_str(), "nPixelsLeft = 4\r\n");
  WCHECK(!wtest::Exists(f.cfg + ".old"));

  // Where settings.cfg is there, it came in before the old one could go:
  // the old one is not read, and goes now.
  f.dir.MakeFile("settings.cfg.old", "nPixelsLeft = 9\r\n");
  WCHECK(LoadSettingsFrom(b.get(), f.dir.Root(), &tray, &currentDir) == trv::SettingsLoad::kRead);
  WCHECK_EQ(b->nPixelsLeft, 4);
  WCHECK(!f.LeftOver());
}

namespace {

// A process id that names no running process.
DWORD GoneProcessId() {
  for (DWORD pid = 0x7ffffff0;; pid -= 4) {
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h && GetLastError() == ERROR_INVALID_PARAMETER) return pid;
    if (h) CloseHandle(h);
  }
}

std::string TempName(DWORD pid, int n) {
  return "settings.cfg." + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

}  // namespace

// The temporaries of a save that never finished (this process's, or a
// process that is gone) go at the next load; anything else stays: another
// writer's that is still running, names of other forms, the old fixed name.
WTEST(SettingsWin, TheLoadClearsOnlyOurOwnLeftovers) {
  SaveFixture f;
  std::string gone[] = {f.dir.MakeFile(TempName(GetCurrentProcessId(), 7), "half"),
                        f.dir.MakeFile(TempName(GoneProcessId(), 1), "")};
  PROCESS_INFORMATION other = {};
  STARTUPINFOA si = {sizeof si};
  char command[] = "cmd.exe /c pause";
  WCHECK(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &other));
  std::string kept[] = {f.dir.MakeFile(TempName(other.dwProcessId, 1), "running"),
                        f.dir.MakeFile("settings.cfg.tmp", "old name"),
                        f.dir.MakeFile("settings.cfg.12x-1.tmp", "not ours"),
                        f.dir.MakeFile("settings.cfg.12-1.tmp.txt", "not ours"),
                        f.dir.MakeFile("settings.cfg.-1.tmp", "not ours"),
                        f.dir.MakeFile("notes.txt", "the user's")};
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock());
  trv::InitNewBlock(b.get());
  bool tray = true;
  std::string currentDir;
  WCHECK(LoadSettingsFrom(b.get(), f.dir.Root(), &tray, &currentDir) == trv::SettingsLoad::kRead);
  TerminateProcess(other.hProcess, 0);
  WaitForSingleObject(other.hProcess, 5000);
  CloseHandle(other.hProcess);
  CloseHandle(other.hThread);
  for (const std::string& path : gone) WCHECK(!wtest::Exists(path));
  for (const std::string& path : kept) WCHECK(wtest::Exists(path));
  WCHECK_STR(f.Content().c_str(), "nPixelsLeft = 4\r\n");
}
