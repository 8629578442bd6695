#include "PixelBlend.h"

namespace trv {

void PremultipliedFromTwo(const uint8_t* onBlack, const uint8_t* onWhite, uint8_t* out, int pixels) {
  if (!onBlack || !onWhite || !out) return;
  for (int i = 0; i < pixels; ++i, onBlack += 4, onWhite += 4, out += 4) {
    int shown = 0;  // how much white shows through, from the channel that shows it most
    for (int c = 0; c < 3; ++c) {
      int d = onWhite[c] - onBlack[c];
      if (d > shown) shown = d;
    }
    int cover = 255 - shown;
    for (int c = 0; c < 3; ++c) out[c] = onBlack[c] > cover ? uint8_t(cover) : onBlack[c];
    out[3] = uint8_t(cover);
  }
}

void LayOver(uint8_t* under, const uint8_t* image, int pixels) {
  if (!under || !image) return;
  for (int i = 0; i < pixels; ++i, under += 4, image += 4) {
    int through = 255 - image[3];
    for (int c = 0; c < 3; ++c) {
      int v = image[c] + (under[c] * through + 127) / 255;
      under[c] = uint8_t(v > 255 ? 255 : v);
    }
  }
}

}  // namespace trv
