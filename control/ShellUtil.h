// Small shell utilities shared by the favourites code, the item dialog and
// start-up. Paths are ANSI, at most 259 characters plus the terminator.
#pragma once
#include <windows.h>

namespace trv {

// Non-zero when `path` is an existing folder, a drive root ("C:\") included;
// 0 for files, missing paths and any path with '*' or '?'.
BOOL IsFolder(const char* path);

// Without `destination` (null): sends `path` to the Recycle Bin. Otherwise
// moves it into the folder `destination`, or to the new full path
// `destination` when no such folder exists; on a name collision the shell
// picks a new name (Windows; Wine overwrites). Never asks.
// `path` may hold wildcards. Returns 1 on success, 0 on failure or cancel.
BOOL RecycleOrMove(const char* path, const char* destination);

// A movable CF_HDROP block (DROPFILES header, ANSI names, double zero) with
// `count` names (at least one); null when it can't be allocated or a name is
// null or longer than 259 characters. The receiver of the block owns it.
HGLOBAL MakeDropFiles(int count, const char* const* names);

// The Open dialog (GetOpenFileNameA) from comdlg32, which is loaded on the
// first call: with the printing libraries it brings along it would otherwise
// be a good part of the program's start under Wine. FALSE also when it cannot
// be loaded.
BOOL ChooseFileToOpen(OPENFILENAMEA* ofn);

}  // namespace trv
