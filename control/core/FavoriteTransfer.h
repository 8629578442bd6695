// The text that asks the control program to add or remove a favourite: the
// block's szTransfer holds a label line and, after its terminating zero, the
// folder's path. The hook library writes "<label>: \"<name>\"" with the
// add label (szFavAddLabel) or the known label (szFavKnownLabel); a second
// start with -a writes the add label alone. OS-free.
#pragma once
#include <cstddef>
#include <string>

namespace trv {

struct FavoriteRequest {
  enum Kind { kNone, kAdd, kRemove } kind = kNone;
  std::string name;  // add: the favourite's name; remove: the name to remove
  std::string path;  // the folder, as given (remove: empty when none came)
};

// Writes addLabel (read within labelSize bytes) and path into the transfer
// area of transferSize bytes. False, with the area untouched, when the path
// is longer than 259 characters or the two do not fit.
bool WriteAddTransfer(char* transfer, size_t transferSize, const char* addLabel,
                      size_t labelSize, const char* path);

// Reads the request in the transfer area. Nothing is read beyond
// transferSize bytes; a text or path without its terminator there, or an
// add request without a path, gives kNone. fullPathNames: name an added
// folder by its whole path (RecentPath) instead of its display name.
FavoriteRequest ReadFavoriteTransfer(const char* transfer, size_t transferSize,
                                     const char* addLabel, size_t labelSize, bool fullPathNames);

}  // namespace trv
