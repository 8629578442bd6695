/*
 * Checks how an icon size is chosen, how an image is picked from a packed icon area, and how junk
 * data is refused. The helpers build a well-formed area in memory, and the tests then pass it on
 * as it is or with one field overwritten. Each image carries its edge length in its last byte, so
 * a test can tell which image the search returned without comparing pixels.
 */
#include "ButtonImage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace trv;

namespace {

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// A 16-colour icon image of edge n: header, 16 colours, 4-bit pixels, mask.
std::vector<uint8_t> IconImage(int n) {
  // Rows are padded to 4 bytes: for n = 18, 72 bits of colour take 12 bytes and 18 mask bits take
  // 4, so the image has 104 + 16 * 18 = 392 bytes.
  size_t imageStride = (n * 4 + 31) / 32 * 4, maskStride = (n + 31) / 32 * 4;
  std::vector<uint8_t> d(40 + 64 + (imageStride + maskStride) * n, 0);
  Put32(d, 0, 40);
  Put32(d, 4, n);
  // An icon's header counts the colour rows and the mask rows together, hence twice the edge.
  Put32(d, 8, 2 * n);
  Put16(d, 12, 1);
  Put16(d, 14, 4);
  d.back() = uint8_t(n);  // tells the images apart
  return d;
}

// An image area holding one image per height, in the given order.
std::vector<uint8_t> Area(std::initializer_list<int> heights) {
  std::vector<uint8_t> area(2048, 0);
  Put16(area, 2, 1);
  Put16(area, 4, uint32_t(heights.size()));
  // A 6-byte header and 14 bytes per entry precede the data, so with two images the first one
  // starts at 34.
  size_t entry = 6, data = 6 + 14 * heights.size();
  for (int h : heights) {
    std::vector<uint8_t> img = IconImage(h);
    if (data + img.size() > area.size()) throw std::length_error("images do not fit the area");
    area[entry] = area[entry + 1] = uint8_t(h);
    Put16(area, entry + 4, 1);
    Put16(area, entry + 6, 4);
    Put32(area, entry + 8, uint32_t(img.size()));
    std::copy(img.begin(), img.end(), area.begin() + data);
    entry += 14;
    data += img.size();
  }
  return area;
}

// Gives -1 for an empty or bad area, otherwise the edge stored in the chosen image's last byte.
int ChosenEdge(const std::vector<uint8_t>& area, int size) {
  ImageData img{};
  if (FindAreaImage(area.data(), area.size(), size, &img) != AreaImage::kFound) return -1;
  return img.bytes[img.size - 1];
}

}  // namespace

TEST(ButtonImage, IconSizeFollowsButtonHeight) {
  EXPECT_EQ(IconSizeFor(24), 18);
  EXPECT_EQ(IconSizeFor(20), 18);
  EXPECT_EQ(IconSizeFor(19), 16);
  EXPECT_EQ(IconSizeFor(17), 16);
  EXPECT_EQ(IconSizeFor(16), 12);
  EXPECT_EQ(IconSizeFor(-5), 12);
}

TEST(ButtonImage, ClosestHeightFirstExactAndFirstOfEqualDistancesWin) {
  EXPECT_EQ(ChosenEdge(Area({12, 16, 18, 32}), 16), 16);
  EXPECT_EQ(ChosenEdge(Area({32, 18, 12}), 16), 18);   // 18 is 2 away, 12 is 4
  EXPECT_EQ(ChosenEdge(Area({14, 18}), 16), 14);       // equal distance: the first
  EXPECT_EQ(ChosenEdge(Area({18, 14}), 16), 18);
  EXPECT_EQ(ChosenEdge(Area({32, 24}), 12), 24);
  EXPECT_EQ(ChosenEdge(Area({16}), 18), 16);
}

TEST(ButtonImage, EmptyArea) {
  std::vector<uint8_t> area(2048, 0);
  ImageData img{};
  EXPECT_EQ(FindAreaImage(area.data(), area.size(), 16, &img), AreaImage::kEmpty);
}

TEST(ButtonImage, JunkAreasAreRejected) {
  // Offsets assume the two-image area built below: 6 + 8 and 6 + 14 + 8 are the entries' size
  // fields, and 6 + 28 is the first image's header. A count of 146 is the smallest that overruns:
  // 6 + 14 * 146 = 2050 of 2048 bytes. The second entry must be valid too, although the first
  // already matches size 16 exactly.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool wide;
  } cases[] = {
      {"count beyond the area", 4, 146, false},
      {"count 0xffff", 4, 0xffff, false},
      {"size past the end", 6 + 8, 2000, true},
      {"huge size", 6 + 8, 0xffffffffu, true},
      {"second size wraps", 6 + 14 + 8, 0xfffffff0u, true},
      {"zero size", 6 + 14 + 8, 0, true},
      {"header size past data", 6 + 28, 0x7fffffff, true},
      {"image wider than its bytes", 6 + 28 + 4, 64, true},
      {"compressed", 6 + 28 + 16, 1, true},
      {"odd bit count", 6 + 28 + 14, 5, false},
      {"too many colours", 6 + 28 + 32, 4096, true},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, so that only one field is wrong at a time.
    std::vector<uint8_t> area = Area({16, 12});
    if (c.wide)
      Put32(area, c.at, c.value);
    else
      Put16(area, c.at, c.value);
    ImageData img{};
    EXPECT_EQ(FindAreaImage(area.data(), area.size(), 16, &img), AreaImage::kBad) << c.what;
  }
  ImageData img{};
  EXPECT_EQ(FindAreaImage(nullptr, 2048, 16, &img), AreaImage::kBad);
}

TEST(ButtonImage, IconDataFits) {
  std::vector<uint8_t> img = IconImage(16);
  EXPECT_TRUE(IconDataFits(img.data(), uint32_t(img.size())));
  EXPECT_FALSE(IconDataFits(img.data(), uint32_t(img.size() - 1)));
  EXPECT_FALSE(IconDataFits(img.data(), 39));
  // The PNG signature is enough to pass; the two bytes after it form no valid chunk.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
  EXPECT_TRUE(IconDataFits(png.data(), uint32_t(png.size())));
  // A 32-bit image has no colour table.
  size_t n = 16;
  // Each row has 64 pixel bytes and 4 mask bytes: 40 + 68 * 16 = 1128.
  std::vector<uint8_t> rgba(40 + (n * 4 + 4) * n, 0);
  Put32(rgba, 0, 40);
  Put32(rgba, 4, 16);
  Put32(rgba, 8, 32);
  Put16(rgba, 12, 1);
  Put16(rgba, 14, 32);
  EXPECT_TRUE(IconDataFits(rgba.data(), uint32_t(rgba.size())));
  EXPECT_FALSE(IconDataFits(rgba.data(), uint32_t(rgba.size() - 4)));
}
