/*
 * Opens folders and favourite targets through ShellExecuteA, passing a target that
 * ParseShellTarget marks as a folder to OpenFolder and other targets to the "open" verb.
 */
#include "ShellOpen.h"

#include <windows.h>
#include <shellapi.h>

#include "ShellUtil.h"
#include "TrayMenuCore.h"

namespace trv {

namespace {

bool Execute(const char* verb, const std::string& file, const std::string& parameters) {
  HINSTANCE result = ShellExecuteA(nullptr, verb, file.c_str(),
                                   parameters.empty() ? nullptr : parameters.c_str(), ".\\",
                                   SW_SHOW);
  // ShellExecuteA returns a value above 32 on success; 32 and below are error codes.
  return (INT_PTR)result > 32;
}

}  // namespace

bool OpenFolder(const std::string& path, bool explore) {
  if (path.empty() || !IsFolder(path.c_str())) return false;
  return Execute(explore ? "explore" : "open", path, std::string());
}

bool OpenFavoriteTarget(const std::string& target, bool explore) {
  ShellTarget parsed = ParseShellTarget(target);
  if (parsed.file.empty()) return false;
  if (parsed.folder) return OpenFolder(parsed.file, explore);
  return Execute("open", parsed.file, parsed.parameters);
}

}  // namespace trv
