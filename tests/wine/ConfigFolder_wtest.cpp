// Choosing the configuration folder: override, CfgDir, default and fallbacks.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "ConfigFolder.h"
#include "wtest.h"

// Holds a returned string for the check (WCHECK_STR keeps only the pointer).
#define WCHECK_STRING(a, b)      \
  do {                           \
    std::string held_ = (a);     \
    WCHECK_STR(held_.c_str(), b); \
  } while (0)

namespace {

bool IsFolder(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh, empty folder under the temp folder.
std::string ScratchFolder(const char* name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string path = std::string(temp) + "cfgtest-" + name;
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileA(child.c_str());
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryA(path.c_str());
}

void ClearCfgDir() { RegDeleteKeyA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str()); }

std::string SystemFolder(int csidl) {
  char buf[MAX_PATH] = "";
  FindSHGetFolderPath()(nullptr, csidl, nullptr, 0, buf);
  return buf;
}

// A stand-in for SHGetFolderPathA whose answers the test sets.
std::string g_fakeDesktop;
HRESULT g_fakeAppDataResult = E_INVALIDARG;
HRESULT WINAPI FakeGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPSTR out) {
  out[0] = '\0';
  if (csidl == CSIDL_DESKTOPDIRECTORY) {
    if (g_fakeDesktop.empty()) return E_FAIL;
    lstrcpynA(out, g_fakeDesktop.c_str(), MAX_PATH);
    return S_OK;
  }
  return g_fakeAppDataResult;
}

}  // namespace

WTEST(ConfigFolder, RegistryValueRoundTrip) {
  WCHECK(FindSHGetFolderPath() != nullptr);
  WCHECK_STRING(ProfileSettingsKey(), "Software\\Obrantic\\ConfigFolder_wtest\\Settings");
  ClearCfgDir();
  WCHECK_STRING(ReadCfgDir(), "");
  WCHECK(WriteCfgDir("C:\\some where\\cfg"));
  WCHECK_STRING(ReadCfgDir(), "C:\\some where\\cfg");
  ClearCfgDir();
}

WTEST(ConfigFolder, ExistingOverrideOrCfgDirIsUsed) {
  ClearCfgDir();
  std::string folder = ScratchFolder("override");
  std::string override = folder + "\\";
  ConfigFolderChoice c = DetermineConfigFolder(override, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), folder.c_str());
  WCHECK(!c.created);

  // No override: CfgDir names the folder, and fills the override.
  WriteCfgDir(folder);
  std::string empty;
  c = DetermineConfigFolder(empty, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), folder.c_str());
  WCHECK_STR(empty.c_str(), folder.c_str());
  ClearCfgDir();
  RemoveTree(folder);
}

WTEST(ConfigFolder, MissingOverrideFallsBackToApplicationData) {
  ClearCfgDir();
  std::string appData = SystemFolder(CSIDL_APPDATA);
  WCHECK(!appData.empty());
  std::string expected = appData + "\\Obrantic\\trv";
  RemoveTree(appData + "\\Obrantic");

  std::string override = "C:\\no\\such\\folder";
  ConfigFolderChoice c = DetermineConfigFolder(override, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), expected.c_str());
  WCHECK(c.created);
  WCHECK(IsFolder(expected));

  // The next run finds it: not created again.
  std::string none;
  c = DetermineConfigFolder(none, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), expected.c_str());
  WCHECK(!c.created);
  RemoveTree(appData + "\\Obrantic");
}

WTEST(ConfigFolder, ExistingProfileFolderIsPreferred) {
  ClearCfgDir();
  std::string profile = SystemFolder(CSIDL_DESKTOPDIRECTORY);
  profile.resize(profile.find_last_of('\\'));
  std::string legacy = profile + "\\Application Data\\Obrantic\\trv";
  bool hadLegacyRoot = IsFolder(profile + "\\Application Data");
  CreateDirectoryA((profile + "\\Application Data").c_str(), nullptr);
  CreateDirectoryA((profile + "\\Application Data\\Obrantic").c_str(), nullptr);
  CreateDirectoryA(legacy.c_str(), nullptr);

  std::string none;
  ConfigFolderChoice c = DetermineConfigFolder(none, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), legacy.c_str());
  WCHECK(!c.created);
  RemoveTree(hadLegacyRoot ? profile + "\\Application Data\\Obrantic" : profile + "\\Application Data");
}

WTEST(ConfigFolder, FallbacksWithoutApplicationData) {
  ClearCfgDir();
  std::string root = ScratchFolder("fallback");
  char oldCurrent[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, oldCurrent);
  std::string current = root + "\\current";
  CreateDirectoryA(current.c_str(), nullptr);
  SetCurrentDirectoryA(current.c_str());

  struct Case {
    const char* what;
    bool useFake;
    std::string desktop;
    std::string expected;
  } cases[] = {
      {"application data refused: profile from the desktop", true, root + "\\profile\\Desktop",
       root + "\\profile\\Application Data\\Obrantic\\trv"},
      {"no desktop either: current folder", true, "", current + "\\Obrantic\\trv"},
      {"no SHGetFolderPathA: current folder", false, "", current + "\\Obrantic\\trv"},
  };
  CreateDirectoryA((root + "\\profile").c_str(), nullptr);
  for (const Case& k : cases) {
    std::printf("  case: %s\n", k.what);
    g_fakeDesktop = k.desktop;
    std::string none;
    ConfigFolderChoice c = DetermineConfigFolder(none, k.useFake ? FakeGetFolderPath : nullptr);
    WCHECK_STR(c.path.c_str(), k.expected.c_str());
    WCHECK(c.created);
    WCHECK(IsFolder(k.expected));
    RemoveTree(k.expected);
  }
  SetCurrentDirectoryA(oldCurrent);
  RemoveTree(root);
}
