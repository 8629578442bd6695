/*
 * Derives a registry key from the running executable's base name and keeps one string value under
 * it. Reading and writing build the key the same way, so a renamed executable uses a key of its
 * own and no longer sees the value stored under the old name.
 */
#include "ProgramProfile.h"

namespace {

const char kCfgDirValue[] = "CfgDir";

}  // namespace

std::string ApplicationName() {
  char path[MAX_PATH + 1] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = path;
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Just the last extension goes: "a.b.exe" becomes "a.b".
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::string ProfileSettingsKey() { return "Software\\Obrantic\\" + ApplicationName() + "\\Settings"; }

std::string ReadCfgDir() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str(), 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return std::string();
  char buf[MAX_PATH + 1] = "";
  DWORD size = MAX_PATH;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(key, kCfgDirValue, nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
  // A registry string may be stored without its terminator. size is at most MAX_PATH here, so the
  // added one fits in buf.
  buf[size < MAX_PATH ? size : MAX_PATH] = '\0';
  return buf;
}

bool WriteCfgDir(const std::string& folder) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  LONG rc = RegSetValueExA(key, kCfgDirValue, 0, REG_SZ, (const BYTE*)folder.c_str(),
                           (DWORD)folder.size() + 1);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}
