#include "Settings_win.h"

#include <vector>

#include "Dialog.h"
#include "MutexM.h"
#include "ProgramProfile.h"
#include "resource_ids.h"

namespace {

bool EnvironmentVariableExists(const char* name) {
  // Two bytes are enough: for a longer value the call returns the size it needs, which is also
  // above 0.
  char value[2];
  SetLastError(ERROR_SUCCESS);
  DWORD len = GetEnvironmentVariableA(name, value, sizeof value);
  // A variable set to an empty string has length 0 too, so the last error tells it from a missing
  // one. It is cleared beforehand because a successful call need not reset it.
  return len > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

// The data reaches the disk before the file replaces the old one: a crash
// right after the replace must not leave an empty settings file.
bool FlushToDisk(const std::string& path) {
  // FlushFileBuffers needs a handle with write access, although nothing is written here.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool flushed = FlushFileBuffers(h) != FALSE;
  // CloseHandle stands first so that the handle is closed even when the flush failed.
  return CloseHandle(h) && flushed;
}

bool Missing(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A writer whose temporaries may go: this process (its saves run one at a
// time on the UI thread, never during a load) or one no longer running. A
// process we may not open is running.
bool WriterGone(unsigned long writer) {
  if (writer == GetCurrentProcessId()) return true;
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, writer);
  if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;
  bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
  CloseHandle(h);
  return ended;
}

void ClearOwnLeftovers(const std::string& folder) {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((trv::SettingsPath(folder.c_str()) + ".*-*.tmp").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> leftovers;
  do {
    unsigned long writer = 0;
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && trv::IsOwnTempName(fd.cFileName, &writer) &&
        WriterGone(writer))
      leftovers.push_back(folder + "\\" + fd.cFileName);
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  for (const std::string& path : leftovers) trv::gate::DeleteOwnFile(path);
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
  bool recovered = block && RecoverSettingsFile(folder);
  trv::RecentPart recent;
  trv::SettingsLoad result =
      trv::LoadSettings(block, folder.c_str(), CollectSettingsEnv(), trayIcon, currentDir, &recent);
  if (block && !recovered) result = trv::SettingsLoad::kUnreadable;
  if (!block) return result;
  trv::MutexMHold m;
  // The file's list did not reach the block: as for a file that could not be
  // read, nothing is saved over it until a later load gets through.
  if (!m) return trv::SettingsLoad::kUnreadable;
  trv::PutRecentPart(block, recent);
  return result;
}

std::unique_ptr<UnreadLoad> RememberUnreadLoad(const trv::SharedBlock& block, bool trayIcon,
                                               const std::string& currentDir) {
  std::unique_ptr<UnreadLoad> load(new UnreadLoad());
  load->block.reset(new trv::SharedBlock(block));
  trv::MutexMHold m;  // without M, the list as the copy caught it
  trv::TakeRecentPart(m ? &block : load->block.get(), &load->recent);
  load->trayIcon = trayIcon;
  load->currentDir = currentDir;
  return load;
}

trv::SettingsLoad LoadSettingsKeepingChanges(trv::SharedBlock* block, const std::string& folder,
                                             const UnreadLoad& atLoad, bool* trayIcon,
                                             std::string* currentDir) {
  if (!block || !atLoad.block || !RecoverSettingsFile(folder)) return trv::SettingsLoad::kUnreadable;
  // The file into a copy: fields without a default keep the block's values.
  std::unique_ptr<trv::SharedBlock> file(new trv::SharedBlock(*block));
  bool fileTray = true;
  std::string fileDir = *currentDir;
  trv::RecentPart fileRecent;
  trv::SettingsLoad result = trv::LoadSettings(file.get(), folder.c_str(), CollectSettingsEnv(),
                                               &fileTray, &fileDir, &fileRecent);
  if (result == trv::SettingsLoad::kUnreadable) return result;
  if (result == trv::SettingsLoad::kNoFile) return result;  // gone meanwhile: nothing to keep
  {
    trv::MutexMHold m;
    if (!m) return trv::SettingsLoad::kUnreadable;
    trv::RecentPart live;
    trv::TakeRecentPart(block, &live);
    trv::KeepChangedRecent(&live, atLoad.recent, fileRecent);
    trv::PutRecentPart(block, live);
  }
  trv::KeepChangedSettings(block, *atLoad.block, *file);
  if (*trayIcon == atLoad.trayIcon) *trayIcon = fileTray;
  if (*currentDir == atLoad.currentDir) *currentDir = fileDir;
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
      trv::SaveSettings(block, folder.c_str(), checks, currentDir, SettingsFileSteps(), copied);
  // Only after the file: a start that finds CfgDir naming a folder finds its
  // settings there, however the save before it ended.
  if (writeCfgDir) WriteCfgDir(folder);
  return saved;
}

bool SettingsFileHeld(const std::string& folder) {
  std::string path = trv::SettingsPath(folder.c_str());
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A missing file, or a folder of that name, does not count as held.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Sharing both reading and writing lets the open succeed beside a program that has the file open
  // but allows other readers.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  return false;
}

bool ReplaceWithFinishedFile(const std::string& temp, const std::string& path,
                             const std::string& aside, trv::gate::MoveFileExAFn moveFileEx) {
  return FlushToDisk(temp) && trv::gate::ReplaceWithFinished(temp, path, aside, moveFileEx);
}

trv::SettingsFileSteps SettingsFileSteps(trv::gate::MoveFileExAFn moveFileEx) {
  trv::SettingsFileSteps steps;
  steps.writeNew = trv::gate::WriteNewFile;
  steps.replace = [moveFileEx](const std::string& temp, const std::string& path,
                               const std::string& aside) {
    return ReplaceWithFinishedFile(temp, path, aside, moveFileEx);
  };
  steps.removeOwn = trv::gate::DeleteOwnFile;
  steps.writer = GetCurrentProcessId();
  return steps;
}

trv::SettingsFileSteps SettingsFileSteps() {
  return SettingsFileSteps(trv::gate::SystemMoveFileEx());
}

bool RecoverSettingsFile(const std::string& folder) {
  std::string path = trv::SettingsPath(folder.c_str());
  std::string aside = trv::AsidePath(folder.c_str());
  bool taken = true;
  if (!Missing(aside)) {
    if (Missing(path))
      taken = trv::gate::Rename(aside, path);
    else
      trv::gate::DeleteOwnFile(aside);  // the new file came in before the old one could go
  }
  ClearOwnLeftovers(folder);
  return taken;
}
