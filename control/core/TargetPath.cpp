#include "TargetPath.h"

#include <vector>

namespace trv {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string ComparableTarget(const std::string& target) {
  std::string s;
  s.reserve(target.size());
  for (char c : target) s += Lower(c == '/' ? '\\' : c);

  // The root that ".." never climbs above: "c:\", "\\server\share", "\".
  std::string root;
  size_t rest = 0;
  if (s.size() >= 2 && s[1] == ':') {
    root = s.substr(0, 2) + "\\";
    rest = 2;
  } else if (s.compare(0, 2, "\\\\") == 0) {
    size_t server = s.find('\\', 2);
    size_t share = server == std::string::npos ? std::string::npos : s.find('\\', server + 1);
    root = s.substr(0, share);
    rest = share == std::string::npos ? s.size() : share;
  } else if (!s.empty() && s[0] == '\\') {
    root = "\\";
    rest = 1;
  }

  std::vector<std::string> parts;
  size_t i = rest;
  while (i <= s.size()) {
    size_t end = s.find('\\', i);
    if (end == std::string::npos) end = s.size();
    std::string part = s.substr(i, end - i);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (root.empty())
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }

  std::string out = root;
  for (const std::string& part : parts) {
    if (!out.empty() && out.back() != '\\') out += '\\';
    out += part;
  }
  return out;
}

bool SameTarget(const std::string& a, const std::string& b) {
  std::string ca = ComparableTarget(a);
  return !ca.empty() && ca == ComparableTarget(b);
}

}  // namespace trv
