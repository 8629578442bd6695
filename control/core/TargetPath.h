// Targets compared as the file system sees them: "C:\Work\", "c:/work" and
// "C:\Other\..\Work" are one folder. Only for comparing; a favourite keeps its
// target as it was given. OS-free.
#pragma once
#include <string>

namespace trv {

// The comparison form of a target: forward slashes as backslashes, doubled
// backslashes, "." and ".." worked out (never above the drive or the share),
// no trailing backslash except a drive's own ("C:" is "C:\"), "\\server\share"
// for a share's root, ASCII letters in lower case. A relative path stays
// relative, with the ".." it cannot work out.
std::string ComparableTarget(const std::string& target);

// Whether two targets name the same file or folder; never for an empty one.
bool SameTarget(const std::string& a, const std::string& b);

}  // namespace trv
