// The Windows side of settings.cfg: what the load takes from the system and
// the resource library, and CfgDir written by every save.
#include <windows.h>

#include <memory>
#include <string>

#include "ConfigFolder.h"
#include "Dialog.h"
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
