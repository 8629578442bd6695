#include "GlyphErase.h"

namespace trv {

namespace {

constexpr int kDifferent = 100;  // |dR| + |dG| + |dB| above this: another colour

struct Pixels {
  uint8_t* base;
  int width;
  uint8_t* At(int x, int row) const { return base + (row * width + x) * 4; }
};

int Abs(int v) { return v < 0 ? -v : v; }

bool Differs(const uint8_t* a, const uint8_t* b) {
  return Abs(a[0] - b[0]) + Abs(a[1] - b[1]) + Abs(a[2] - b[2]) > kDifferent;
}

void Blend(uint8_t* out, const uint8_t* a, const uint8_t* f, int k, int e) {
  for (int c = 0; c < 3; ++c) out[c] = uint8_t(a[c] + (f[c] - a[c]) * k / e);
  out[3] = 0;
}

}  // namespace

void EraseGlyph(uint8_t* pixels, int width, int height) {
  if (!pixels || width < 1 || height < 1) return;
  Pixels px{pixels, width};
  // The run width is measured once, on the first row that shows the glyph,
  // then the scan backs up one row so that the blending starts with it known.
  int e = 0;
  for (int y = 2; y < height / 2; ++y) {
    int b = y;
    for (int x = 2; x < width - 2; ++x) {
      uint8_t a[4];
      for (int c = 0; c < 4; ++c) a[c] = px.At(x - 1, b)[c];
      if (!Differs(px.At(x, b), a)) continue;
      if (e == 0) {
        e = 1;
        while (x + e < width && Differs(px.At(x + e, b), a)) ++e;
        --y;
        --b;
        continue;
      }
      // The far side must lie inside the row; a run reaching the edge stays.
      if (x + e >= width) continue;
      uint8_t f[4];
      for (int c = 0; c < 4; ++c) f[c] = px.At(x + e, b)[c];
      for (int k = 0; k < e; ++k) Blend(px.At(x + k, b), a, f, k, e);
      x += e - 1;
    }
  }
}

}  // namespace trv
