#include "NavPath.h"

#include <cstring>

namespace trv {

void BrowseSelectionPath(char* path) {
  size_t len = std::strlen(path);
  if (len == 0 || path[len - 1] != '\\') return;
  if (len == 3 && path[1] == ':') return;
  path[len - 1] = 0;
}

ShellTarget SplitShellTarget(char* path, bool exploreFolders) {
  size_t len = std::strlen(path);
  bool folder = len > 0 && path[len - 1] == '\\';
  ShellTarget t = {folder && exploreFolders ? "explore" : "open", path, nullptr};
  if (folder || path[0] != '"') return t;
  char* close = std::strchr(path + 1, '"');
  if (!close) return t;
  // The closing quote, then one separating character, then the parameters.
  if (close[1] && close[2]) t.params = close + 2;
  close[1] = 0;
  return t;
}

}  // namespace trv
