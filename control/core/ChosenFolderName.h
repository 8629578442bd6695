// The name a favourite gets from a folder picked in the shell's folder
// chooser. Windows gives the folder's own name ("Reports", or a drive's
// "Local Disk (C:)"); Wine's chooser gives the whole path, which would make
// a menu entry of "C:\Work\Reports". OS-free.
#pragma once
#include <string>

namespace trv {

// shellName when it is a name and not a path; else the last part of path
// (of shellName when path is empty), a drive root its drive ("C:"), a share
// root its share.
std::string ChosenFolderName(const std::string& path, const std::string& shellName);

}  // namespace trv
