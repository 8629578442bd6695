// The program's name and its profile key in the registry, with the value
// CfgDir that names the configuration folder in use.
#pragma once
#include <windows.h>

#include <string>

// The executable's base name: the profile key's and the message boxes' name.
std::string ApplicationName();

// "Software\Obrantic\<exe base name>\Settings" under HKEY_CURRENT_USER.
std::string ProfileSettingsKey();

// The registry value CfgDir; empty when missing or unreadable.
std::string ReadCfgDir();
// False when the value could not be written.
bool WriteCfgDir(const std::string& folder);
