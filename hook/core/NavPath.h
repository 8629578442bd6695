// Path handling of the folder navigation that needs no window: what a
// browse-for-folder dialog is given, and how a favourite is opened with the
// shell when the window has no box to type it into. OS-free.
#pragma once

namespace trv {

// The browse dialog selects "C:\Data" for C:\Data\; a drive root keeps its
// backslash, since "C:" alone names the drive's current folder.
void BrowseSelectionPath(char* path);

struct ShellTarget {
  const char* verb;    // "open", or "explore" for a folder when asked for
  const char* file;    // path itself, cut after a closing quote
  const char* params;  // null when none
};

// A folder (ending with a backslash) opens with "explore" when exploreFolders
// is set. A path that starts with a double quote names a quoted program: the
// path is cut right after the closing quote and the parameters start one
// character after it. path is changed in place.
ShellTarget SplitShellTarget(char* path, bool exploreFolders);

}  // namespace trv
