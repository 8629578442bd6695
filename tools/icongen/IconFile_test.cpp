/*
 * Checks the encoders byte by byte against offsets worked out by hand from the format. The images
 * are plain squares with a few marked pixels, so that a wrong row order, channel order or padding
 * shows up at a known position. Size checks with ASSERT come before the indexing that relies on
 * them.
 */
#include "IconFile.h"

#include <gtest/gtest.h>

namespace icongen {
namespace {

// Little-endian reads, independent of the host's byte order. The caller must keep the offset
// within the buffer.
uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

const Rgba kClear{0, 0, 0, 0};
const Rgba kRed{255, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

Image Filled(int size, int bits, Rgba colour) {
  Image image;
  image.width = image.height = size;
  image.bitsPerPixel = bits;
  image.pixels.assign(size_t(size) * size, colour);
  return image;
}

// A 12-pixel row takes 6 bytes at 4 bpp and 2 at 1 bpp, each padded to 4;
// rows are stored bottom-up, so the top-left pixel sits in the last row.
TEST(IconWriter, SixteenColourDibLayout) {
  Image image = Filled(12, 4, kWhite);
  image.pixels[0] = kClear;  // top left
  image.pixels[11] = kRed;   // top right
  std::vector<uint8_t> dib = EncodeDib(image);
  // Offsets of the three parts after the 40-byte header: palette at 40, colour at 104, mask at
  // 200, which makes 248 bytes in all.
  const size_t palette = 40, colour = palette + 16 * 4, mask = colour + 12 * 8;
  ASSERT_EQ(dib.size(), mask + 12 * 4);
  EXPECT_EQ(Read32(dib, 4), 12u);
  EXPECT_EQ(Read32(dib, 8), 24u);  // colour bitmap and mask
  EXPECT_EQ(Read16(dib, 14), 4u);
  EXPECT_EQ(dib[palette + 9 * 4 + 2], 255);  // entry 9 is red, stored B, G, R
  const size_t top = colour + 11 * 8;
  EXPECT_EQ(dib[top], 0x0f);      // transparent (0), then white (15)
  EXPECT_EQ(dib[top + 5], 0xf9);  // white, then red (9)
  EXPECT_EQ(dib[top + 6], 0);     // padding
  // The highest bit is the leftmost pixel, here the one clear pixel of the top row.
  EXPECT_EQ(dib[mask + 11 * 4], 0x80);
  EXPECT_EQ(dib[mask], 0x00);
}

TEST(IconWriter, TrueColourKeepsAlphaAndMasksClearPixels) {
  Image image = Filled(16, 32, Rgba{10, 20, 30, 128});
  image.pixels[0] = kClear;
  std::vector<uint8_t> dib = EncodeDib(image);
  // 32 bpp has no palette, so the colours follow the header directly.
  const size_t colour = 40, mask = colour + 16 * 16 * 4;
  ASSERT_EQ(dib.size(), mask + 16 * 4);
  // The first stored pixel is the bottom left one, in the order B, G, R, A, hence 30 and not 10.
  EXPECT_EQ(dib[colour + 0], 30);
  EXPECT_EQ(dib[colour + 3], 128);
  const size_t topLeft = colour + 15 * 16 * 4;
  EXPECT_EQ(Read32(dib, topLeft), 0u);
  EXPECT_EQ(dib[mask + 15 * 4], 0x80);
}

TEST(IconWriter, DirectoryPointsAtEachImageAndGroupSizeCountsResourceEntries) {
  std::vector<Image> images = {Filled(12, 4, kRed), Filled(16, 4, kRed), Filled(18, 4, kRed)};
  std::vector<uint8_t> file = EncodeIconFile(images);
  EXPECT_EQ(Read16(file, 2), 1u);
  ASSERT_EQ(Read16(file, 4), 3u);
  // The offsets to expect are 54, 302 and 598, and the file ends at 990.
  size_t expectedOffset = 6 + 3 * 16, dibs = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    size_t e = 6 + 16 * i;
    std::vector<uint8_t> dib = EncodeDib(images[i]);
    EXPECT_EQ(file[e], images[i].width);
    EXPECT_EQ(file[e + 2], 16);  // colour count
    // Bytes 4 and 5 of an entry hold the planes, 6 and 7 the bit count.
    EXPECT_EQ(Read16(file, e + 6), 4u);
    EXPECT_EQ(Read32(file, e + 8), dib.size());
    EXPECT_EQ(Read32(file, e + 12), expectedOffset);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + expectedOffset));
    expectedOffset += dib.size();
    dibs += dib.size();
  }
  EXPECT_EQ(file.size(), expectedOffset);
  EXPECT_EQ(ResourceGroupSize(images), 6 + 3 * 14 + dibs);
}

TEST(IconWriter, CursorCarriesItsHotSpotAndTwoColours) {
  std::vector<uint8_t> file = EncodeCursorFile(Filled(32, 1, kWhite), 7, 1);
  EXPECT_EQ(Read16(file, 2), 2u);
  EXPECT_EQ(file[6 + 2], 2);
  // A cursor entry keeps the hot spot where an icon has planes and bit count.
  EXPECT_EQ(Read16(file, 6 + 4), 7u);
  EXPECT_EQ(Read16(file, 6 + 6), 1u);
  // With a single image, everything from its offset of 22 to the end of the file is the DIB.
  std::vector<uint8_t> dib(file.begin() + Read32(file, 6 + 12), file.end());
  EXPECT_EQ(Read16(dib, 14), 1u);
  // The colour rows start after two 4-byte palette entries. White is index 1, so eight white
  // pixels set all the bits of a byte.
  EXPECT_EQ(dib[40 + 2 * 4], 0xff);  // first colour row: all white
}

}  // namespace
}  // namespace icongen
