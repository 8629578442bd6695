/*
 * Checks the exact bytes WriteMenuItem produces for one menu item. Item runs the function and
 * returns as many bytes as it reported, while Expect assembles the same layout by hand: three
 * 32-bit fields, 16-bit flags, the UTF-16 text and a tail. Padding, separators, popups and
 * overlong texts are each compared this way.
 */
#include "MenuItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace trv;

namespace {

using Bytes = std::vector<uint8_t>;

// The export converts ANSI to UTF-16 first; plain ASCII widens byte by byte.
Bytes Item(const char* text, uint32_t id, bool isPopup, bool isLast, int* result) {
  std::vector<uint16_t> wide(kMenuTextUnits, 0);
  for (size_t i = 0; text[i] && i < wide.size() - 1; ++i) wide[i] = uint8_t(text[i]);
  // The item is written one byte into the buffer, so padding based on the address instead of the
  // item's length would give wrong bytes. The 0xCC fill exposes bytes that were skipped.
  Bytes buf(kMenuTextUnits * 2 + 32, 0xCC);
  *result = WriteMenuItem(buf.data() + 1, text, wide.data(), id, isPopup, isLast);
  return Bytes(buf.begin() + 1, buf.begin() + 1 + *result);
}

// The text's terminator is added here; tail holds only the alignment bytes and a popup's four
// extra bytes.
Bytes Expect(std::initializer_list<uint32_t> words32, uint16_t flags, const char* text,
             std::initializer_list<uint8_t> tail) {
  Bytes out;
  for (uint32_t w : words32)
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
  out.push_back(uint8_t(flags));
  out.push_back(uint8_t(flags >> 8));
  for (const char* p = text;; ++p) {
    out.push_back(uint8_t(*p));
    out.push_back(0);
    if (!*p) break;
  }
  out.insert(out.end(), tail);
  return out;
}

}  // namespace

TEST(MenuItem, WorkedExamples) {
  int n;
  EXPECT_EQ(Item("Docs", 10, false, false, &n), Expect({0, 0, 10}, 0, "Docs", {}));
  EXPECT_EQ(n, 24);
  // 14 + 2 + 2 = 18 bytes are padded to 20, and the popup's four bytes make 24. The id 77 is
  // dropped because a popup is written with id 0.
  EXPECT_EQ(Item("A", 77, true, true, &n), Expect({0, 0, 0}, 0x81, "A", {0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(n, 24);
  EXPECT_EQ(Item("---", 0, false, false, &n), Expect({0x800, 0, 0}, 0, "", {}));
  EXPECT_EQ(n, 16);
}

TEST(MenuItem, Variants) {
  int n;
  // Three leading dashes make a separator and discard the text but keep the id. A popup named
  // "---" keeps its text, as a case below shows.
  EXPECT_EQ(Item("---more text", 12, false, true, &n), Expect({0x800, 0, 12}, 0x80, "", {}));
  EXPECT_EQ(Item("--x", 11, false, false, &n), Expect({0, 0, 11}, 0, "--x", {0, 0}));
  // Only the low 16 bits of the id are stored: 65836 becomes 300.
  EXPECT_EQ(Item("Far", 65536 + 300, false, false, &n), Expect({0, 0, 300}, 0, "Far", {0, 0}));
  EXPECT_EQ(Item("Subs", 5000, true, false, &n), Expect({0, 0, 0}, 0x01, "Subs", {0, 0, 0, 0}));
  EXPECT_EQ(Item("Sub", 5000, true, false, &n), Expect({0, 0, 0}, 0x01, "Sub", {0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Item("---", 0, true, false, &n), Expect({0, 0, 0}, 0x01, "---", {0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Item("", 1, false, true, &n), Expect({0, 0, 1}, 0x80, "", {}));
}

TEST(MenuItem, LengthsAreMultiplesOfFour) {
  for (int len = 0; len < 12; ++len) {
    std::string text(len, 'x');
    for (bool popup : {false, true}) {
      int n;
      Item(text.c_str(), 42, popup, false, &n);
      EXPECT_EQ(n % 4, 0) << len << (popup ? " popup" : "");
      // For three characters 16 + 6 = 22 is rounded up to 24; a popup adds 4 after the rounding.
      EXPECT_EQ(n, ((16 + 2 * len + 3) & ~3) + (popup ? 4 : 0)) << len;
    }
  }
}

TEST(MenuItem, TextBeyondTheBufferIsCutAtItsLastUnit) {
  std::string text(2000, 'x');
  int n;
  Bytes item = Item(text.c_str(), 10, false, false, &n);
  EXPECT_EQ(n, 16 + 2 * (kMenuTextUnits - 1) + 2);
  EXPECT_EQ(item[14 + 2 * (kMenuTextUnits - 1)], 0);
}
