// Opening what the program's menus offer (favourites, recent folders) with
// the shell: working folder ".\", shown normally, failures not reported.
// The paths come from the shared block, which every process of the user
// can write, so a folder is handed to the shell only when it is one.
#pragma once
#include <string>

namespace trv {

// Opens an existing folder with the verb "explore" (a window with the
// folder tree) when `explore`, else "open". False, doing nothing, when the
// path is not an existing folder.
bool OpenFolder(const std::string& path, bool explore);

// A favourite's target as ParseShellTarget reads it: a folder as OpenFolder
// does, a quoted program with its parameters, anything else with "open".
bool OpenFavoriteTarget(const std::string& target, bool explore);

}  // namespace trv
