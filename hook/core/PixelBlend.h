// Themed caption-button parts and icons kept as premultiplied images and laid
// over a caption later. OS-free, on 32-bit pixels (bytes B, G, R, A).
#pragma once
#include <cstdint>

namespace trv {

// The part as drawn on black and on white gives its colour times its cover
// (the black drawing) and its cover (255 minus how much white shows through).
// out may be onBlack.
void PremultipliedFromTwo(const uint8_t* onBlack, const uint8_t* onWhite, uint8_t* out, int pixels);

// Lays a premultiplied image over opaque pixels: out = image + under * (255 - cover) / 255.
// The fourth byte of the pixels underneath is left as it was.
void LayOver(uint8_t* under, const uint8_t* image, int pixels);

// Lays an image of imageWidth x imageRows over a block of underWidth x
// underRows with its first row at `row` and first column at x (rows counted
// in storage order in both). False, and nothing changed, unless it lies wholly inside.
bool LayOverAt(uint8_t* under, int underWidth, int underRows, const uint8_t* image, int imageWidth,
               int imageRows, int x, int row);

// A background of many different values, to check a drawing against LayOver.
void FillTestPattern(uint8_t* pixels, int count);

// Whether laying the image over the test pattern gives exactly `drawn` (the
// same image drawn over the pattern by other means), colour bytes only.
bool LaysOverAsDrawn(const uint8_t* image, const uint8_t* drawn, int pixels);

}  // namespace trv
