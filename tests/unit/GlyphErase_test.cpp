#include "GlyphErase.h"

#include <gtest/gtest.h>

#include <vector>

using namespace trv;

namespace {

// A bottom-up 32-bit picture with guard bytes on both sides.
struct Picture {
  int w, h;
  std::vector<uint8_t> mem;
  static constexpr size_t kGuard = 64;

  Picture(int width, int height) : w(width), h(height), mem(kGuard * 2 + size_t(width) * height * 4, 0xAB) {}
  uint8_t* Px(int x, int row) { return mem.data() + kGuard + (size_t(row) * w + x) * 4; }
  void Set(int x, int row, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = Px(x, row);
    p[0] = b, p[1] = g, p[2] = r, p[3] = 0;
  }
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (mem[i] != 0xAB || mem[mem.size() - 1 - i] != 0xAB) return false;
    return true;
  }
  void Erase() { EraseGlyph(mem.data() + kGuard, w, h); }
};

// Background whose red rises 10 per column (never "different" from its
// neighbour), with a black bar in columns x0..x1 of the given rows.
Picture WithBar(int w, int h, int x0, int x1, std::initializer_list<int> rows) {
  Picture p(w, h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) p.Set(x, row, 100, 100, uint8_t(10 * x));
  for (int row : rows)
    for (int x = x0; x <= x1; ++x) p.Set(x, row, 0, 0, 0);
  return p;
}

}  // namespace

TEST(GlyphErase, BarInTheLowerHalfBecomesABlendOfItsNeighbours) {
  Picture p = WithBar(16, 14, 5, 9, {3, 4});
  p.Erase();
  for (int row : {3, 4})
    for (int k = 0; k < 5; ++k) {
      // From column 4 (red 40) towards column 10 (red 100) over the run of 5.
      EXPECT_EQ(p.Px(5 + k, row)[2], 40 + 60 * k / 5) << "row " << row << " k " << k;
      EXPECT_EQ(p.Px(5 + k, row)[0], 100);
    }
  EXPECT_TRUE(p.GuardsIntact());
}

TEST(GlyphErase, UpperHalfAndBottomRowsStay) {
  Picture p = WithBar(16, 14, 5, 9, {1, 8});
  p.Erase();
  EXPECT_EQ(p.Px(6, 1)[2], 0);
  EXPECT_EQ(p.Px(6, 8)[2], 0);
}

TEST(GlyphErase, RunsReachingTheEdgeAndTinyPicturesStayInBounds) {
  Picture edge = WithBar(16, 14, 12, 15, {3, 4, 5});
  edge.Erase();
  EXPECT_TRUE(edge.GuardsIntact());
  // The run measured on one row is longer than what is left of a later row.
  Picture shifted = WithBar(16, 14, 3, 12, {3});
  for (int x = 13; x < 16; ++x) shifted.Set(x, 4, 0, 0, 0);
  shifted.Erase();
  EXPECT_TRUE(shifted.GuardsIntact());
  for (int w = 0; w < 7; ++w)
    for (int h = 0; h < 7; ++h) {
      Picture tiny(w, h);
      for (size_t i = Picture::kGuard; i < tiny.mem.size() - Picture::kGuard; ++i) tiny.mem[i] = uint8_t(i * 37);
      tiny.Erase();
      EXPECT_TRUE(tiny.GuardsIntact()) << w << "x" << h;
    }
}
