// Path handling of the folder navigation that needs no window: which texts
// may be checked and typed as a folder, what a browse-for-folder dialog is
// given, and how a favourite is opened with the shell when the window has no
// box to type it into. OS-free.
#pragma once
#include <cstddef>

namespace trv {

// A full path: a drive letter, a colon and a backslash, or two backslashes
// and a server name. Anything else depends on the host's current folder.
bool IsFullPath(const char* path);

// The shape of a folder path the navigation may type: a full path whose last
// name (before a final backslash) does not end with a space. Windows drops
// trailing spaces when it opens a path, so the folder found for "C:\Data "
// is C:\Data while a dialog may take the text as another name.
bool IsTypableFolderPath(const char* path);

// The path a recent entry is sent as: a full path with its trailing backslash
// (entries read from settings.cfg or taken from Windows' recent documents may
// lack it), so that a file box takes it as a folder and never as a file name;
// any other entry as it is, for the navigation to refuse. False, out
// untouched, when it does not fit outSize bytes.
bool RecentFolderPath(const char* entry, char* out, size_t outSize);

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
