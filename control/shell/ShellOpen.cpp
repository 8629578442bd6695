/*
 * Passes folders and favourites to ShellExecute. OpenFavoriteTarget splits its target with
 * ParseShellTarget and sends folders through OpenFolder, so both routes share its check that the
 * folder exists.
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
  // ShellExecute returns a value above 32 on success; the HINSTANCE is no real handle.
  return (INT_PTR)result > 32;
}

}  // namespace

bool OpenFolder(const std::string& path, bool explore) {
  // "C:" alone would name the current folder on that drive, not its root.
  std::string folder = path.size() == 2 && path[1] == ':' ? path + "\\" : path;
  if (folder.empty() || !IsFolder(folder.c_str())) return false;
  return Execute(explore ? "explore" : "open", folder, std::string());
}

// `explore` matters for folders only; a target that parses to no file opens nothing.
bool OpenFavoriteTarget(const std::string& target, bool explore) {
  ShellCommand parsed = ParseShellTarget(target);
  if (parsed.file.empty()) return false;
  if (parsed.folder) return OpenFolder(parsed.file, explore);
  return Execute("open", parsed.file, parsed.parameters);
}

}  // namespace trv
