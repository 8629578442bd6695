/*
 * Recovers transparent images from opaque drawings and lays them over other pixels.
 * PremultipliedFromTwo compares a drawing on black with one on white to get colour and cover, and
 * LayOver and LayOverAt apply the result. LaysOverAsDrawn checks an image against a drawing made
 * over the pattern of FillTestPattern; it uses the same Laid arithmetic as LayOver, so a match
 * means LayOver would give the same colour bytes.
 */
#include "PixelBlend.h"

namespace trv {

namespace {

uint8_t Laid(uint8_t image, uint8_t under, int through) {
  // Adding 127 rounds to the nearest value: image 60 over 200 with through 128 gives 60 + 100 =
  // 160. The clamp matters when an image's colour exceeds its cover.
  int v = image + (under * through + 127) / 255;
  return uint8_t(v > 255 ? 255 : v);
}

// i * 37 alone would repeat every 256 bytes; the second term shifts each block of 256.
uint8_t PatternByte(int i) { return uint8_t(i * 37 + (i >> 8) * 11); }

}  // namespace

void PremultipliedFromTwo(const uint8_t* onBlack, const uint8_t* onWhite, uint8_t* out, int pixels) {
  if (!onBlack || !onWhite || !out) return;
  for (int i = 0; i < pixels; ++i, onBlack += 4, onWhite += 4, out += 4) {
    int shown = 0;  // how much white shows through, from the channel that shows it most
    for (int c = 0; c < 3; ++c) {
      int d = onWhite[c] - onBlack[c];
      if (d > shown) shown = d;
    }
    int cover = 255 - shown;
    // Colour is held to the cover, as premultiplied pixels require. Black 40 and white 168 in the
    // channel that shows most give a cover of 127 and leave 40 as it is.
    for (int c = 0; c < 3; ++c) out[c] = onBlack[c] > cover ? uint8_t(cover) : onBlack[c];
    out[3] = uint8_t(cover);
  }
}

void LayOver(uint8_t* under, const uint8_t* image, int pixels) {
  if (!under || !image) return;
  for (int i = 0; i < pixels; ++i, under += 4, image += 4) {
    int through = 255 - image[3];
    for (int c = 0; c < 3; ++c) under[c] = Laid(image[c], under[c], through);
  }
}

bool LayOverAt(uint8_t* under, int underWidth, int underRows, const uint8_t* image, int imageWidth,
               int imageRows, int x, int row) {
  if (!under || !image || imageWidth < 1 || imageRows < 1 || x < 0 || row < 0) return false;
  // An image larger than the block makes the difference negative, so even x or row 0 is refused.
  if (x > underWidth - imageWidth || row > underRows - imageRows) return false;
  for (int r = 0; r < imageRows; ++r)
    LayOver(under + ((row + r) * underWidth + x) * 4, image + r * imageWidth * 4, imageWidth);
  return true;
}

void FillTestPattern(uint8_t* pixels, int count) {
  if (!pixels) return;
  for (int i = 0; i < count * 4; ++i) pixels[i] = PatternByte(i);
}

bool LaysOverAsDrawn(const uint8_t* image, const uint8_t* drawn, int pixels) {
  if (!image || !drawn) return false;
  for (int p = 0; p < pixels; ++p) {
    int through = 255 - image[p * 4 + 3];
    for (int c = 0; c < 3; ++c) {
      int i = p * 4 + c;
      if (Laid(image[i], PatternByte(i), through) != drawn[i]) return false;
    }
  }
  return true;
}

}  // namespace trv
