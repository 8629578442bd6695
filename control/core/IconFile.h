// Button icons from .ico files, copied into a button image area of the
// shared block in the form of an icon group resource, little-endian:
//   u16 0, u16 1, u16 count;
//   count entries of 14 bytes: u8 width, u8 height, u8 colour count,
//     u8 reserved, u16 planes (1), u16 bit count (from the colour count),
//     u32 byte size of the image, u16 id (1000 + index);
//   the images' data back to back in entry order.
// OS-free.
#pragma once
#include <cstddef>

namespace trv {

// Reads the .ico file into area (areaSize bytes). Returns the number of bytes
// of the icon group (6 for a file without images), or 0 on failure. A file
// that cannot be opened leaves the area untouched; any other failure (a
// group or image that does not fit, a short file, offsets or sizes outside
// the file) leaves the whole area zero, so the built-in icon is used.
size_t ReadIconFile(const char* fileName, void* area, size_t areaSize);

}  // namespace trv
