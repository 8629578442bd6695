// The recent-folder list in the shared block: most recent first, every entry
// added here ends with a backslash. The block may hold junk written by any
// process, so counts are clamped and entries read within their 260 bytes.
#pragma once
#include "SharedBlock.h"

namespace trv {

// nMaxRecent clamped to 0..32; 0 means recording is off.
int RecentCapacity(const SharedBlock* b);

// Puts path (with a trailing backslash added when missing) at the front of the
// list; an equal entry (exact, case-sensitive) moves to the front instead of
// being duplicated, and a full list drops its last entry. A list longer than
// the capacity is first cut to it. Returns false, leaving the list unchanged,
// when recording is off or the path is empty, holds '?' (characters the code
// page lost) or does not fit an entry.
bool AddRecent(SharedBlock* b, const char* path);

}  // namespace trv
