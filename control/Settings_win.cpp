/*
 * Gathers what the settings code needs from Windows and passes it on when settings.cfg is loaded;
 * a save first records the folder in the registry.
 */
#include "Settings_win.h"

#include <windows.h>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "resource_ids.h"

namespace {

// Tells an empty variable from a missing one: both give length 0, but only the missing one sets
// ERROR_ENVVAR_NOT_FOUND. A value too long for the buffer, such as "yes", returns the needed size
// 4 and so counts as existing.
bool EnvironmentVariableExists(const char* name) {
  char value[2];
  // A stale error code would otherwise be read below as this call's.
  SetLastError(ERROR_SUCCESS);
  DWORD len = GetEnvironmentVariableA(name, value, sizeof value);
  return len > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

}  // namespace

trv::SettingsEnv CollectSettingsEnv() {
  trv::SettingsEnv env;
  env.favAddLabel = framework::LoadResString(IDS_FAV_ADD_LABEL);
  env.favKnownLabel = framework::LoadResString(IDS_FAV_KNOWN_LABEL);
  env.topmostItem = framework::LoadResString(IDS_SYS_TOPMOST);
  env.rollupItem = framework::LoadResString(IDS_SYS_ROLLUP);
  env.cxScreen = GetSystemMetrics(SM_CXSCREEN);
  env.cyScreen = GetSystemMetrics(SM_CYSCREEN);
  env.xVirtual = GetSystemMetrics(SM_XVIRTUALSCREEN);
  env.yVirtual = GetSystemMetrics(SM_YVIRTUALSCREEN);
  env.cxVirtual = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  env.cyVirtual = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  env.switchYZ = EnvironmentVariableExists("TRV_SWITCH_YZ");
  return env;
}

void LoadSettingsFrom(trv::SharedBlock* block, const std::string& folder, bool* trayIcon,
                      std::string* currentDir) {
  trv::LoadSettings(block, folder.c_str(), CollectSettingsEnv(), trayIcon, currentDir);
}

bool SaveSettingsTo(const trv::SharedBlock* block, const std::string& folder,
                    const trv::PageChecks& checks, const std::string& currentDir) {
  WriteCfgDir(folder);
  return trv::SaveSettings(block, folder.c_str(), checks, currentDir);
}
