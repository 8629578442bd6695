// Reading a button image area: an icon group in resource form, 2048 bytes,
// written by the control program or left as junk by anything. Every count,
// size and offset is checked against the area before a byte of image data is
// handed to the icon loader. OS-free.
#pragma once
#include <cstddef>
#include <cstdint>

namespace trv {

// Icon edge in pixels for a button of height h.
int IconSizeFor(int buttonHeight);

enum class AreaImage {
  kEmpty,  // count 0: use the built-in icon
  kBad,    // inconsistent area: use the built-in icon
  kFound,
};

struct ImageData {
  const uint8_t* bytes;
  uint32_t size;
};

// The entry whose height is closest to `size` (first exact match wins, the
// first among equal distances), with its data bounds-checked.
AreaImage FindAreaImage(const uint8_t* area, size_t areaSize, int size, ImageData* out);

// Whether icon image data (a DIB with its AND mask, or a PNG) fits in its
// byte count, so that the icon loader cannot read past it.
bool IconDataFits(const uint8_t* data, uint32_t size);

}  // namespace trv
