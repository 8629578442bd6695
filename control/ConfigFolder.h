// The configuration folder: where settings.cfg and the favourites live.
// Chosen once at start-up from the -cf override, the registry value CfgDir
// (HKCU\Software\Obrantic\<exe base name>\Settings) or the default
// "<profile>\Application Data\Obrantic\trv", created when missing.
#pragma once
#include <windows.h>

#include <string>

typedef HRESULT(WINAPI* SHGetFolderPathAFn)(HWND, int, HANDLE, DWORD, LPSTR);

// The executable's base name: the profile key's and the message boxes' name.
std::string ApplicationName();

// SHGetFolderPathA from shell32, else from shfolder (older systems have it
// only there); null when neither has it. The providing library stays loaded.
SHGetFolderPathAFn FindSHGetFolderPath();

// "Software\Obrantic\<exe base name>\Settings" under HKEY_CURRENT_USER.
std::string ProfileSettingsKey();

// The registry value CfgDir; empty when missing or unreadable.
std::string ReadCfgDir();
// False when the value could not be written.
bool WriteCfgDir(const std::string& folder);

struct ConfigFolderChoice {
  std::string path;      // no trailing backslash
  bool created = false;  // this run created the folder
};

// override: the -cf folder, or empty; an empty one is filled from CfgDir.
// shGetFolderPath may be null: the default then lies under the current folder.
ConfigFolderChoice DetermineConfigFolder(std::string& override, SHGetFolderPathAFn shGetFolderPath);
