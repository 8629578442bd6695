#include "ChosenFolderName.h"

namespace trv {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string ChosenFolderName(const std::string& path, const std::string& shellName) {
  if (!shellName.empty() && shellName.find_first_of("\\/") == std::string::npos) return shellName;
  std::string folder = path.empty() ? shellName : path;
  size_t end = folder.size();
  while (end > 0 && IsSeparator(folder[end - 1])) --end;
  folder.resize(end);
  size_t separator = folder.find_last_of("\\/");
  std::string name = separator == std::string::npos ? folder : folder.substr(separator + 1);
  if (name.size() == 2 && name[1] == ':' && name[0] >= 'a' && name[0] <= 'z')
    name[0] = char(name[0] - 'a' + 'A');
  return name;
}

}  // namespace trv
