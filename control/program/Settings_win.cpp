#include "Settings_win.h"

#include "Dialog.h"
#include "MutexM.h"
#include "ProgramProfile.h"
#include "resource_ids.h"

namespace {

bool EnvironmentVariableExists(const char* name) {
  char value[2];
  SetLastError(ERROR_SUCCESS);
  DWORD len = GetEnvironmentVariableA(name, value, sizeof value);
  return len > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

// The data reaches the disk before the file replaces the old one: a crash
// right after the replace must not leave an empty settings file.
bool FlushToDisk(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool flushed = FlushFileBuffers(h) != FALSE;
  return CloseHandle(h) && flushed;
}

bool IsReadOnly(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// For systems without MoveFileExA: the old file goes aside while the new
// one takes its name, and comes back when that fails.
bool ReplaceByRenaming(const std::string& temp, const std::string& path) {
  std::string aside = path + ".old";
  DeleteFileA(aside.c_str());
  bool movedAside = MoveFileA(path.c_str(), aside.c_str()) != FALSE;
  if (MoveFileA(temp.c_str(), path.c_str())) {
    if (movedAside) DeleteFileA(aside.c_str());
    return true;
  }
  if (movedAside) MoveFileA(aside.c_str(), path.c_str());
  return false;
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

trv::SettingsLoad LoadSettingsFrom(trv::SharedBlock* block, const std::string& folder,
                                   bool* trayIcon, std::string* currentDir) {
  // The file is read with no lock held; the recent part goes in under mutex M.
  trv::RecentPart recent;
  trv::SettingsLoad result =
      trv::LoadSettings(block, folder.c_str(), CollectSettingsEnv(), trayIcon, currentDir, &recent);
  if (!block) return result;
  trv::MutexMHold m;
  // The file's list did not reach the block: as for a file that could not be
  // read, nothing is saved over it until a later load gets through.
  if (!m) return trv::SettingsLoad::kUnreadable;
  trv::PutRecentPart(block, recent);
  return result;
}

bool SaveSettingsTo(const trv::SharedBlock* block, const std::string& folder,
                    const trv::PageChecks& checks, const std::string& currentDir,
                    bool writeCfgDir) {
  // The recent list as one piece, copied under mutex M: a host's move of the
  // list never reaches the file half done. Without M in time, the block's
  // list as it stands, rather than no save at all.
  trv::RecentPart recent;
  const trv::RecentPart* copied = nullptr;
  if (block) {
    trv::MutexMHold m;
    if (m) {
      trv::TakeRecentPart(block, &recent);
      copied = &recent;
    }
  }
  bool saved =
      trv::SaveSettings(block, folder.c_str(), checks, currentDir, ReplaceSettingsFile, copied);
  // Only after the file: a start that finds CfgDir naming a folder finds its
  // settings there, however the save before it ended.
  if (writeCfgDir) WriteCfgDir(folder);
  return saved;
}

bool SettingsFileHeld(const std::string& folder) {
  std::string path = trv::SettingsPath(folder.c_str());
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  return false;
}

MoveFileExAFn SystemMoveFileEx() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? (MoveFileExAFn)GetProcAddress(kernel, "MoveFileExA") : nullptr;
}

bool ReplaceWithFinishedFile(const std::string& temp, const std::string& path,
                             MoveFileExAFn moveFileEx) {
  if (!FlushToDisk(temp) || IsReadOnly(path)) return false;
  if (moveFileEx) {
    if (moveFileEx(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  }
  return ReplaceByRenaming(temp, path);
}

bool ReplaceSettingsFile(const std::string& temp, const std::string& path) {
  return ReplaceWithFinishedFile(temp, path, SystemMoveFileEx());
}
