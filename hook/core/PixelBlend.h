// Themed caption-button parts kept as premultiplied images and laid over a
// caption later. OS-free, on 32-bit pixels (bytes B, G, R, A).
#pragma once
#include <cstdint>

namespace trv {

// The part as drawn on black and on white gives its colour times its cover
// (the black drawing) and its cover (255 minus how much white shows through).
void PremultipliedFromTwo(const uint8_t* onBlack, const uint8_t* onWhite, uint8_t* out, int pixels);

// Lays a premultiplied image over opaque pixels: out = image + under * (255 - cover) / 255.
// The fourth byte of the pixels underneath is left as it was.
void LayOver(uint8_t* under, const uint8_t* image, int pixels);

}  // namespace trv
