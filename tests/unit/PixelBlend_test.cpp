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

}  // namespace
