#include "NavPath.h"

#include <cstring>

namespace trv {

bool IsFullPath(const char* p) {
  if (!p) return false;
  // Setting bit 0x20 folds upper case onto lower case, so one range test covers both.
  char letter = char(p[0] | 0x20);
  bool drive = letter >= 'a' && letter <= 'z' && p[1] == ':' && p[2] == '\\';
  bool unc = p[0] == '\\' && p[1] == '\\' && p[2] && p[2] != '\\';
  return drive || unc;
}

bool IsTypableFolderPath(const char* path) {
  if (!IsFullPath(path)) return false;
  size_t len = std::strlen(path);
  if (path[len - 1] == '\\') --len;
  return path[len - 1] != ' ';
}

bool RecentFolderPath(const char* entry, char* out, size_t outSize) {
  if (!entry || !out) return false;
  size_t len = std::strlen(entry);
  bool addSlash = IsFullPath(entry) && entry[len - 1] != '\\';
  if (len + (addSlash ? 1 : 0) + 1 > outSize) return false;
  std::memcpy(out, entry, len);
  if (addSlash) out[len++] = '\\';
  out[len] = 0;
  return true;
}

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
