// Removes the minimise glyph from a themed caption-button background so that
// our own icon can sit on it. OS-free, on a 32-bit bottom-up pixel buffer
// (bytes B, G, R, unused per pixel; row 0 is the bottom row).
#pragma once
#include <cstdint>

namespace trv {

// Scans the lower half row by row; where a run of pixels differs from its left
// neighbour, the run is replaced by a blend of the pixels on either side.
void EraseGlyph(uint8_t* pixels, int width, int height);

}  // namespace trv
