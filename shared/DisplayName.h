// The name under which a folder appears in menus and in the favourites:
// its last name followed by "  (C:)" or "  (\\server\share)", or the whole
// path when the user wants full paths. Both deliverables use this one rule.
// OS-free, no allocation: the hook library calls it inside other processes.
#pragma once
#include <cstddef>

namespace trv {

// Room for a 259-character name plus a 259-character server-and-share part.
constexpr size_t kDisplayNameLen = 528;

// Writes the display name of path (read within its first 260 bytes, even when
// unterminated) into out, which holds outSize bytes; the result is always
// terminated and cut when it does not fit.
void DisplayName(const char* path, bool fullPath, char* out, size_t outSize);

}  // namespace trv
