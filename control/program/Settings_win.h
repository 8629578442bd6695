// Loading and saving settings.cfg on Windows: what the file code needs from
// the system (screen metrics, label strings, the environment), the CfgDir
// value that a save writes first, and the step that puts a saved file in
// place of the old one.
#pragma once
#include <windows.h>

#include <string>

#include "SettingsFile.h"

// Screen metrics, the four label strings from the resource module and
// whether TRV_SWITCH_YZ exists.
trv::SettingsEnv CollectSettingsEnv();

// Loads folder's settings.cfg into the block (see trv::LoadSettings), the
// recent list under mutex M. kUnreadable too when M could not be had: the
// block then keeps its old recent list.
trv::SettingsLoad LoadSettingsFrom(trv::SharedBlock* block, const std::string& folder,
                                   bool* trayIcon, std::string* currentDir);

// Writes folder's settings.cfg, then CfgDir (unless writeCfgDir is false).
// False when the file could not be written.
bool SaveSettingsTo(const trv::SharedBlock* block, const std::string& folder,
                    const trv::PageChecks& checks, const std::string& currentDir,
                    bool writeCfgDir = true);

// folder's settings.cfg is there but cannot be opened for reading now:
// another program holds it, or access is denied.
bool SettingsFileHeld(const std::string& folder);

typedef BOOL(WINAPI* MoveFileExAFn)(LPCSTR from, LPCSTR to, DWORD flags);

// kernel32's MoveFileExA; null on a system without it.
MoveFileExAFn SystemMoveFileEx();

// Flushes the finished file `temp` to disk and moves it over `path` with
// moveFileEx. Only where that function is missing (null, or it answers
// ERROR_CALL_NOT_IMPLEMENTED, as on Windows 9x) is the old file moved aside
// to path + ".old" first, and back if the new one cannot take its place.
// A read-only or locked `path` is left as it is: false.
bool ReplaceWithFinishedFile(const std::string& temp, const std::string& path,
                             MoveFileExAFn moveFileEx);

// trv::ReplaceFileFn for the saves: ReplaceWithFinishedFile with the system's MoveFileExA.
bool ReplaceSettingsFile(const std::string& temp, const std::string& path);
