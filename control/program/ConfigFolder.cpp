#include "ConfigFolder.h"

#include <shlobj.h>

#include "Dialog.h"
#include "RootSwitch.h"
#include "resource_ids.h"

namespace {

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A trailing separator is dropped, except after a drive ("C:\").
std::string WithoutTrailingSeparator(std::string path) {
  if (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
      !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  return path;
}

// The path up to, not including, its last backslash or slash; false without one.
bool CutAtLastSeparator(std::string& path) {
  size_t at = path.find_last_of("\\/");
  if (at == std::string::npos) return false;
  path.resize(at);
  return true;
}

// Why a folder asked for is not taken, or kNone when it is: the same
// judgement as the favourites page's folder switch. Another program's
// settings.cfg is never replaced at start-up, where no one may be asked.
FolderPassedOver JudgeAskedFolder(const std::string& folder) {
  trv::RootCandidate candidate = trv::ClassifyRootCandidate(folder);
  if (trv::TakenAsItIs(candidate)) return FolderPassedOver::kNone;
  return trv::HoldsForeignSettings(candidate) ? FolderPassedOver::kForeignSettings
                                              : FolderPassedOver::kRefused;
}

// "%1" and "%2" of a resource text replaced by the two folders.
std::string FillIn(UINT textId, const std::string& first, const std::string& second) {
  std::string text = framework::LoadResString(textId);
  const std::string* values[] = {&first, &second};
  for (size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
       at = text.find('%', at)) {
    char n = text[at + 1];
    if (n != '1' && n != '2') {
      ++at;
      continue;
    }
    const std::string& value = *values[n - '1'];
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

HRESULT GetFolder(SHGetFolderPathAFn fn, int csidl, std::string& path) {
  char buf[MAX_PATH + 1] = "";
  HRESULT hr = fn(nullptr, csidl, nullptr, 0, buf);
  buf[MAX_PATH] = '\0';
  path = buf;
  return hr;
}

// Step a/b of the default: the profile's Application Data folder, or the
// application-data folder the system names. `fallback` stays set unless the
// configuration folder already exists under the profile.
std::string DefaultBase(SHGetFolderPathAFn fn, bool& fallback) {
  std::string path;
  if (SUCCEEDED(GetFolder(fn, CSIDL_DESKTOPDIRECTORY, path))) {
    CutAtLastSeparator(path);
    path += "\\Application Data\\Obrantic\\trv";
    if (FolderExists(path)) {
      fallback = false;
      return path;
    }
  }
  HRESULT hr = GetFolder(fn, CSIDL_APPDATA, path);
  if (hr != E_INVALIDARG && !path.empty()) {
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }
  if (SUCCEEDED(GetFolder(fn, CSIDL_DESKTOPDIRECTORY, path)) && CutAtLastSeparator(path)) {
    path += "\\Application Data";
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }
  return std::string();
}

}  // namespace

SHGetFolderPathAFn FindSHGetFolderPath() {
  HMODULE shell32 = LoadLibraryA("shell32.dll");
  if (shell32) {
    FARPROC fn = GetProcAddress(shell32, "SHGetFolderPathA");
    if (fn) return (SHGetFolderPathAFn)fn;
    FreeLibrary(shell32);
  }
  HMODULE shfolder = LoadLibraryA("shfolder.dll");
  if (!shfolder) return nullptr;
  FARPROC fn = GetProcAddress(shfolder, "SHGetFolderPathA");
  if (!fn) FreeLibrary(shfolder);
  return (SHGetFolderPathAFn)fn;
}

ConfigFolderChoice DetermineConfigFolder(std::string& override,
                                         SHGetFolderPathAFn shGetFolderPath) {
  ConfigFolderChoice choice;
  if (override.empty()) override = ReadCfgDir();
  if (!override.empty()) {
    std::string asked = WithoutTrailingSeparator(override);
    FolderPassedOver why =
        FolderExists(asked) ? JudgeAskedFolder(asked) : FolderPassedOver::kUnreachable;
    if (why == FolderPassedOver::kNone) {
      choice.path = asked;
      return choice;
    }
    choice.passedOver = asked;
    choice.why = why;
  }

  bool fallback = true;
  std::string path = shGetFolderPath ? DefaultBase(shGetFolderPath, fallback) : std::string();
  if (fallback) {
    if (path.empty()) {
      char current[MAX_PATH + 1] = "";
      GetCurrentDirectoryA(MAX_PATH, current);
      path = current;
      if (!path.empty() && path.back() == '\\') path.pop_back();  // a drive root
    }
    path += "\\Obrantic";
    CreateDirectoryA(path.c_str(), nullptr);
    path += "\\trv";
  }
  choice.created = CreateDirectoryA(path.c_str(), nullptr) != 0;
  choice.path = path;
  // The default folder is ours whatever it holds.
  if (lstrcmpiA(choice.passedOver.c_str(), path.c_str()) == 0) {
    choice.passedOver.clear();
    choice.why = FolderPassedOver::kNone;
  }
  return choice;
}

std::string ConfigFolderNote(const ConfigFolderChoice& choice) {
  switch (choice.why) {
    case FolderPassedOver::kUnreachable:
      return FillIn(IDS_CFG_NOTE_UNREACHABLE, choice.passedOver, choice.path);
    case FolderPassedOver::kRefused:
      return FillIn(IDS_CFG_NOTE_REFUSED, choice.passedOver, choice.path);
    case FolderPassedOver::kForeignSettings:
      return FillIn(IDS_CFG_NOTE_FOREIGN, choice.passedOver, choice.path);
    case FolderPassedOver::kNone:
      break;
  }
  return std::string();
}

std::string ConfigFolderRefusal(const ConfigFolderChoice& choice) {
  if (choice.why == FolderPassedOver::kRefused)
    return FillIn(IDS_CFG_REFUSED, choice.passedOver, choice.path);
  if (choice.why == FolderPassedOver::kForeignSettings)
    return FillIn(IDS_CFG_FOREIGN, choice.passedOver, choice.path);
  return std::string();
}
