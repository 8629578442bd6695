// Small shell utilities shared by the favourites code, the item dialog and
// start-up. Paths are ANSI, at most 259 characters plus the terminator.
#pragma once
#include <windows.h>

namespace trv {

// Non-zero when `path` is an existing folder, a drive root ("C:\") included;
// 0 for files, missing paths and any path with '*' or '?'.
BOOL IsFolder(const char* path);

// Whether a path (a link's target) is there. kGone only when it surely is
// not: not found on a drive or share that answers. A drive that is out, a
// server that is down or a path that cannot be tested is kUnknown.
enum class PathState { kThere, kGone, kUnknown };
PathState ProbePath(const char* path, DWORD* attributes = nullptr);

// A movable CF_HDROP block (DROPFILES header, ANSI names, double zero) with
// `count` names (at least one); null when it can't be allocated or a name is
// null or longer than 259 characters. The receiver of the block owns it.
HGLOBAL MakeDropFiles(int count, const char* const* names);

}  // namespace trv
