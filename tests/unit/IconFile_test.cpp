/*
 * Builds icon files in memory, writes them to a temporary directory and has ReadIconFile turn them
 * into a group directory followed by the image data. The fixture places the 2048-byte output area
 * between guard bytes and checks those after each read. A test therefore calls Write first, then
 * Read, and then looks at the result and at area(). Good files are compared with bytes assembled
 * by hand, and broken ones have to give 0.
 */
#include "IconFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace trv;

namespace {

using Bytes = std::vector<uint8_t>;

// Describes one image for MakeIco. The two override fields change only what the directory entry
// claims; the data written to the file stays the same.
struct IcoImage {
  uint8_t width, height, colours;
  Bytes data;
  // Overrides for broken files; 0xffffffff = the true value.
  uint32_t sizeField = 0xffffffff;
  uint32_t offsetField = 0xffffffff;
};

// Appends the low 16 bits, low byte first, and drops the rest. Add32 relies on that: 0x00020001
// becomes 01 00 02 00.
void Add16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Add32(Bytes& b, uint32_t v) {
  Add16(b, v);
  Add16(b, v >> 16);
}

// An .ico file: header, 16-byte directory entries, then the images.
Bytes MakeIco(const std::vector<IcoImage>& images) {
  Bytes b;
  Add16(b, 0);
  Add16(b, 1);
  Add16(b, uint32_t(images.size()));
  // Image data starts right after the directory. With two images of 40 and 60 bytes the first lies
  // at 6 + 32 = 38 and the second at 78.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (const IcoImage& im : images) {
    b.push_back(im.width);
    b.push_back(im.height);
    b.push_back(im.colours);
    b.push_back(0);
    Add16(b, 1);
    Add16(b, 32);  // the group derives its own bit count
    Add32(b, im.sizeField != 0xffffffff ? im.sizeField : uint32_t(im.data.size()));
    Add32(b, im.offsetField != 0xffffffff ? im.offsetField : offset);
    // Advances by the real data length even when an entry claims another size, so later entries
    // still point at their own data.
    offset += uint32_t(im.data.size());
  }
  for (const IcoImage& im : images) b.insert(b.end(), im.data.begin(), im.data.end());
  return b;
}

// Gives n bytes counting up from first and wrapping after 255, so shifted or swapped image data
// shows up in a comparison.
Bytes Filled(size_t n, uint8_t first) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(first + i);
  return b;
}

class IconFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/trv-ico-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/test.ico";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  void Write(const Bytes& b) {
    // Mode "wb" truncates, so a test may write one case after another to the same path.
    FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }

  // Reads into a 2048-byte area inside a larger buffer whose guard bytes
  // must stay untouched.
  size_t Read(uint8_t areaFill = 0xcc) {
    buffer_.assign(kGuard + 2048 + kGuard, 0xee);
    // The fill differs from zero and from the guard value. That way AreaIsZero can only pass if
    // ReadIconFile cleared the area itself.
    std::fill(buffer_.begin() + kGuard, buffer_.begin() + kGuard + 2048, areaFill);
    size_t result = ReadIconFile(path_.c_str(), area(), 2048);
    for (size_t i = 0; i < kGuard; ++i) {
      EXPECT_EQ(buffer_[i], 0xee) << "written before the area";
      EXPECT_EQ(buffer_[kGuard + 2048 + i], 0xee) << "written after the area";
    }
    return result;
  }
  uint8_t* area() { return buffer_.data() + kGuard; }
  bool AreaIsZero() {
    for (size_t i = 0; i < 2048; ++i)
      if (area()[i] != 0) return false;
    return true;
  }

  static constexpr size_t kGuard = 4096;
  std::string dir_, path_;
  Bytes buffer_;
};

TEST_F(IconFileTest, TwoImagesGiveTheGroupInResourceForm) {
  Write(MakeIco({{16, 16, 16, Filled(40, 1)}, {32, 32, 0, Filled(60, 100)}}));
  // An entry shrinks from 16 bytes in the file to 14 here, as a 2-byte id takes the place of the
  // 4-byte offset. The total is 6 + 28 + 40 + 60 = 134.
  ASSERT_EQ(Read(), 6u + 2 * 14 + 40 + 60);

  Bytes expected;
  Add16(expected, 0);
  Add16(expected, 1);
  Add16(expected, 2);
  // Ids count up from 1000 in file order. The bit counts 4 and 1 come from the colour counts 16
  // and 0, not from the 32 that MakeIco stores.
  for (auto [w, colours, bits, size, id] :
       {std::tuple{16, 16, 4, 40, 1000}, std::tuple{32, 0, 1, 60, 1001}}) {
    expected.push_back(uint8_t(w));
    expected.push_back(uint8_t(w));
    expected.push_back(uint8_t(colours));
    expected.push_back(0);
    Add16(expected, 1);
    Add16(expected, bits);
    Add32(expected, size);
    Add16(expected, id);
  }
  Bytes data0 = Filled(40, 1), data1 = Filled(60, 100);
  expected.insert(expected.end(), data0.begin(), data0.end());
  expected.insert(expected.end(), data1.begin(), data1.end());
  // The part of the area behind the last image has to be zero too, not left at the fill value.
  expected.resize(2048, 0);
  EXPECT_EQ(Bytes(area(), area() + 2048), expected);
}

TEST_F(IconFileTest, BitCountFollowsTheColourCount) {
  for (auto [colours, bits] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 4}, {16, 4}, {17, 8}, {255, 8}}) {
    Write(MakeIco({{16, 16, uint8_t(colours), Filled(8, 0)}}));
    ASSERT_EQ(Read(), 6u + 14 + 8);
    // The bit count is the word at offset 6 of the first entry, which itself starts behind the
    // 6-byte header.
    EXPECT_EQ(area()[6 + 6] | area()[6 + 7] << 8, bits) << "colour count " << colours;
  }
}

TEST_F(IconFileTest, FileWithoutImagesGivesAnEmptyGroup) {
  Write(MakeIco({}));
  EXPECT_EQ(Read(), 6u);
  EXPECT_EQ(Bytes(area(), area() + 6), (Bytes{0, 0, 1, 0, 0, 0}));
}

TEST_F(IconFileTest, MissingFileLeavesTheAreaUntouched) {
  // Nothing was written to the path before. Unlike an unusable file, a missing one must not even
  // clear the area.
  EXPECT_EQ(Read(0xcc), 0u);
  for (size_t i = 0; i < 2048; ++i) ASSERT_EQ(area()[i], 0xcc);
}

// Every unusable file gives 0 and an all-zero area, without touching
// anything outside it or reading outside the file.
TEST_F(IconFileTest, UnusableFilesLeaveTheAreaZero) {
  // Either image would fit alone, but 6 + 28 + 1000 + 1100 = 2134 bytes exceed 2048, so the sizes
  // have to be added up.
  Bytes tooLarge = MakeIco({{32, 32, 0, Filled(1000, 0)}, {48, 48, 0, Filled(1100, 0)}});
  Bytes exactFit = MakeIco({{32, 32, 0, Filled(2048 - 6 - 14, 0)}});
  Bytes oneTooMany = MakeIco({{32, 32, 0, Filled(2048 - 6 - 14 + 1, 0)}});
  Bytes shortImage = MakeIco({{16, 16, 16, Filled(40, 0)}});
  shortImage.resize(shortImage.size() - 1);
  Bytes shortDirectory = MakeIco({{16, 16, 16, Filled(40, 0)}});
  shortDirectory.resize(6 + 10);
  Bytes offsetPastEnd = MakeIco({{16, 16, 16, Filled(40, 0), 0xffffffff, 5000}});
  // In 32 bits 0xfffffff0 + 40 wraps to 24, which lies inside this 62-byte file. A bounds check on
  // the wrapped sum would accept it.
  Bytes offsetWraps = MakeIco({{16, 16, 16, Filled(40, 0), 0xffffffff, 0xfffffff0}});
  Bytes hugeSize = MakeIco({{16, 16, 16, Filled(40, 0), 0xfffffff0}});
  // 6 + 14 + 400 bytes would fit the area, so only the comparison with the file's length can
  // refuse this one.
  Bytes sizeBeyondFile = MakeIco({{16, 16, 16, Filled(40, 0), 400}});
  // 200 entries need 6 + 14 x 200 bytes: more than the area holds.
  Bytes tooManyEntries;
  Add16(tooManyEntries, 0);
  Add16(tooManyEntries, 1);
  Add16(tooManyEntries, 200);
  tooManyEntries.resize(6 + 16 * 200, 0);
  Bytes maxCount = tooManyEntries;
  maxCount[4] = maxCount[5] = 0xff;

  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"images exceed the area", tooLarge},
      {"one byte too many", oneTooMany},
      {"short image data", shortImage},
      {"short directory", shortDirectory},
      {"header only 3 bytes", Bytes{0, 0, 1}},
      {"empty file", Bytes{}},
      {"offset past the end", offsetPastEnd},
      {"offset + size wraps", offsetWraps},
      {"huge size", hugeSize},
      {"size beyond the file", sizeBeyondFile},
      {"entries exceed the area", tooManyEntries},
      {"count 65535", maxCount},
  };
  for (const Case& c : cases) {
    Write(c.file);
    EXPECT_EQ(Read(), 0u) << c.name;
    EXPECT_TRUE(AreaIsZero()) << c.name;
  }
  Write(exactFit);
  EXPECT_EQ(Read(), 2048u) << "an image that fills the area exactly";
}

TEST_F(IconFileTest, TooSmallAreaFailsWithoutWriting) {
  Write(MakeIco({}));
  // Four bytes can't hold even the 6-byte header. They start as 9 so that the zeros expected below
  // prove the area was cleared.
  uint8_t small[4] = {9, 9, 9, 9};
  EXPECT_EQ(ReadIconFile(path_.c_str(), small, sizeof(small)), 0u);
  EXPECT_EQ(Bytes(small, small + 4), (Bytes{0, 0, 0, 0}));
}

}  // namespace
