// Loading and saving settings.cfg on Windows: what the file code needs from
// the system (screen metrics, label strings, the environment), the CfgDir
// value that a save writes first, and the step that puts a saved file in
// place of the old one.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "FileGate.h"
#include "SettingsFile.h"

// Screen metrics, the four label strings from the resource module and
// whether TRV_SWITCH_YZ exists.
trv::SettingsEnv CollectSettingsEnv();

// Loads folder's settings.cfg into the block (see trv::LoadSettings), the
// recent list under mutex M. kUnreadable too when M could not be had: the
// block then keeps its old recent list.
trv::SettingsLoad LoadSettingsFrom(trv::SharedBlock* block, const std::string& folder,
                                   bool* trayIcon, std::string* currentDir);

// What a load that could not read the file left, so that a later read
// keeps what changed since: the block's settings and recent part, the tray
// check and the current folder as they were then.
struct UnreadLoad {
  std::unique_ptr<trv::SharedBlock> block;
  trv::RecentPart recent;
  bool trayIcon = true;
  std::string currentDir;
};
std::unique_ptr<UnreadLoad> RememberUnreadLoad(const trv::SharedBlock& block, bool trayIcon,
                                               const std::string& currentDir);

// Reads folder's settings.cfg after a load that could not (see
// trv::KeepChangedSettings): what differs from `atLoad` stays, the rest comes
// from the file; *trayIcon and *currentDir hold the current values and are
// kept the same way. kUnreadable when the file still cannot be read or
// mutex M could not be had: the block is then left as it is.
trv::SettingsLoad LoadSettingsKeepingChanges(trv::SharedBlock* block, const std::string& folder,
                                             const UnreadLoad& atLoad, bool* trayIcon,
                                             std::string* currentDir);

// Writes folder's settings.cfg, then CfgDir (unless writeCfgDir is false).
// False when the file could not be written.
bool SaveSettingsTo(const trv::SharedBlock* block, const std::string& folder,
                    const trv::PageChecks& checks, const std::string& currentDir,
                    bool writeCfgDir = true);

// folder's settings.cfg is there but cannot be opened for reading now:
// another program holds it, or access is denied.
bool SettingsFileHeld(const std::string& folder);

// Flushes the finished file `temp` to disk and puts it in place of `path`
// through the file gate (trv::gate::ReplaceWithFinished): one replacing move
// with moveFileEx; where that is missing (null, or it answers
// ERROR_CALL_NOT_IMPLEMENTED, as on Windows 9x) the old file waits under
// `aside` until the new one is in. A read-only or locked `path` is left as
// it is: false.
bool ReplaceWithFinishedFile(const std::string& temp, const std::string& path,
                             const std::string& aside, trv::gate::MoveFileExAFn moveFileEx);

// The file steps of a save through the file gate, named by this process;
// the replace with the given MoveFileExA (the system's for the program).
trv::SettingsFileSteps SettingsFileSteps(trv::gate::MoveFileExAFn moveFileEx);
trv::SettingsFileSteps SettingsFileSteps();

// What a save that never finished left in folder, put right before a load:
// settings.cfg missing beside settings.cfg.old (a save without MoveFileExA
// stopped between its renames) takes that file back, and a settings.cfg.old
// beside a settings.cfg (stopped before the old one went) goes; temporaries
// of ours whose writer is gone (this process, or one no longer running) go.
// Anything else stays. False when settings.cfg is missing and the one set
// aside could not be taken back: the load must not count as a fresh start.
bool RecoverSettingsFile(const std::string& folder);
