// The configuration folder: where settings.cfg and the favourites live.
// Chosen once at start-up from the -cf override, the registry value CfgDir
// (HKCU\Software\Obrantic\<exe base name>\Settings) or the default
// "<profile>\Application Data\Obrantic\trv", created when missing.
#pragma once
#include <windows.h>

#include <string>

#include "ProgramProfile.h"

typedef HRESULT(WINAPI* SHGetFolderPathAFn)(HWND, int, HANDLE, DWORD, LPSTR);

// SHGetFolderPathA from shell32, else from shfolder (older systems have it
// only there); null when neither has it. The providing library stays loaded.
SHGetFolderPathAFn FindSHGetFolderPath();

// Why a folder asked for (-cf or CfgDir) is not the one in use.
enum class FolderPassedOver {
  kNone,
  kUnreachable,  // not there now: a share not mapped, a drive removed
  kRefused,      // neither empty nor a configuration folder: the store would rename its content
  kForeignSettings,  // another program's settings.cfg there, which a save would replace
};

struct ConfigFolderChoice {
  std::string path;      // no trailing backslash
  bool created = false;  // this run created the folder
  // The folder asked for when the default stands in for it in this run;
  // CfgDir then stays as it is until the user chooses another folder.
  std::string passedOver;
  FolderPassedOver why = FolderPassedOver::kNone;
};

// override: the -cf folder, or empty; an empty one is filled from CfgDir.
// A folder asked for is used when it exists and is empty, its settings.cfg
// reads as ours, or nothing in it would be renamed, moved or replaced (every
// entry has the favourites store's form; a settings.cfg that cannot be read
// now is then reported by the settings load, and nothing is saved over it);
// else the default is used and CfgDir stays as it was. shGetFolderPath may be null: the default then lies under the
// current folder.
ConfigFolderChoice DetermineConfigFolder(std::string& override, SHGetFolderPathAFn shGetFolderPath);

// The status-line text that tells which folder is in use and why; empty
// when the folder asked for is in use.
std::string ConfigFolderNote(const ConfigFolderChoice& choice);
// The message box text for a refused folder (naming another program's
// settings.cfg when that is the reason); empty when none was refused.
std::string ConfigFolderRefusal(const ConfigFolderChoice& choice);
