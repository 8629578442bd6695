#include "PixelBlend.h"

#include <gtest/gtest.h>

namespace {

struct Px {
  uint8_t b, g, r, a;
};

// What drawing a colour with a cover onto black and onto white gives.
void Draw(Px colour, int cover, Px* onBlack, Px* onWhite) {
  auto mix = [&](uint8_t c, int bg) { return uint8_t((c * cover + bg * (255 - cover) + 127) / 255); };
  *onBlack = {mix(colour.b, 0), mix(colour.g, 0), mix(colour.r, 0), 0};
  *onWhite = {mix(colour.b, 255), mix(colour.g, 255), mix(colour.r, 255), 0};
}

// Laying the image over a caption gives what drawing straight on it gives.
TEST(PixelBlend, LaidOverMatchesDrawingOnTheCaption) {
  const Px colours[] = {{10, 200, 90, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {128, 64, 32, 0}};
  const int covers[] = {0, 1, 64, 128, 200, 254, 255};
  const Px captions[] = {{200, 120, 40, 7}, {0, 0, 0, 0}, {255, 255, 255, 255}};
  for (Px colour : colours)
    for (int cover : covers)
      for (Px caption : captions) {
        Px black, white, image;
        Draw(colour, cover, &black, &white);
        trv::PremultipliedFromTwo(&black.b, &white.b, &image.b, 1);
        EXPECT_EQ(image.a, cover);
        Px under = caption;
        trv::LayOver(&under.b, &image.b, 1);
        auto expect = [&](uint8_t c, uint8_t bg) { return (c * cover + bg * (255 - cover)) / 255.0; };
        EXPECT_NEAR(under.b, expect(colour.b, caption.b), 2.0) << cover;
        EXPECT_NEAR(under.g, expect(colour.g, caption.g), 2.0) << cover;
        EXPECT_NEAR(under.r, expect(colour.r, caption.r), 2.0) << cover;
        EXPECT_EQ(under.a, caption.a);  // left as it was
      }
}

// A drawing that is not consistent (white darker than black) cannot overflow.
TEST(PixelBlend, InconsistentDrawingsStayInRange) {
  Px black = {250, 250, 250, 0}, white = {10, 10, 10, 0}, image;
  trv::PremultipliedFromTwo(&black.b, &white.b, &image.b, 1);
  EXPECT_EQ(image.a, 255);
  Px under = {255, 255, 255, 0};
  trv::LayOver(&under.b, &image.b, 1);
  EXPECT_EQ(under.r, 250);
}

// An icon laid into a button's pixels lands at its place, row for row, and
// one that would stick out is refused without touching anything.
TEST(PixelBlend, LayOverAtPlacesOrRefuses) {
  uint8_t under[4 * 3 * 4];  // 4 wide, 3 rows, all white
  for (uint8_t& b : under) b = 255;
  uint8_t image[2 * 2 * 4] = {};  // 2 x 2, opaque black but for one clear pixel
  for (int p = 0; p < 3; ++p) image[p * 4 + 3] = 255;
  ASSERT_TRUE(trv::LayOverAt(under, 4, 3, image, 2, 2, 1, 1));
  auto black = [&](int x, int row) { return under[(row * 4 + x) * 4] == 0; };
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 4; ++x) {
      bool inside = x >= 1 && x <= 2 && row >= 1 && !(x == 2 && row == 2);
      EXPECT_EQ(black(x, row), inside) << x << "," << row;
    }
  uint8_t before[sizeof under];
  for (size_t i = 0; i < sizeof under; ++i) before[i] = under[i];
  const int outside[][2] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}};
  for (const auto& at : outside) EXPECT_FALSE(trv::LayOverAt(under, 4, 3, image, 2, 2, at[0], at[1]));
  for (size_t i = 0; i < sizeof under; ++i) ASSERT_EQ(under[i], before[i]);
}

// The check of a drawing against LayOver: what LayOver itself gives over the
// pattern passes, the same drawing one step off anywhere fails.
TEST(PixelBlend, DrawingCheckedAgainstTheTestPattern) {
  constexpr int kPixels = 64;
  uint8_t image[kPixels * 4], drawn[kPixels * 4];
  for (int p = 0; p < kPixels; ++p) {
    int cover = p * 4;
    for (int c = 0; c < 3; ++c) image[p * 4 + c] = uint8_t(cover * (c + 1) / 3);
    image[p * 4 + 3] = uint8_t(cover);
  }
  trv::FillTestPattern(drawn, kPixels);
  trv::LayOver(drawn, image, kPixels);
  EXPECT_TRUE(trv::LaysOverAsDrawn(image, drawn, kPixels));
  for (int i : {0, 77, kPixels * 4 - 2}) {
    drawn[i] ^= 1;
    EXPECT_FALSE(trv::LaysOverAsDrawn(image, drawn, kPixels)) << i;
    drawn[i] ^= 1;
  }
}

}  // namespace
