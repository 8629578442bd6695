// Loading and saving settings.cfg on Windows: what the file code needs from
// the system (screen metrics, label strings, the environment) and the CfgDir
// value that every save writes first.
#pragma once
#include <string>

#include "SettingsFile.h"

// Screen metrics, the four label strings from the resource module and
// whether TRV_SWITCH_YZ exists.
trv::SettingsEnv CollectSettingsEnv();

// Loads folder's settings.cfg into the block (see trv::LoadSettings).
void LoadSettingsFrom(trv::SharedBlock* block, const std::string& folder, bool* trayIcon,
                      std::string* currentDir);

// Writes CfgDir, then folder's settings.cfg. False when the file could not be written.
bool SaveSettingsTo(const trv::SharedBlock* block, const std::string& folder,
                    const trv::PageChecks& checks, const std::string& currentDir);
