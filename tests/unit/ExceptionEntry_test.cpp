/*
 * Tests how one exception entry is decoded and how the whole table is applied to a program path.
 * An entry is two hex digits of flags, one separator character and a name that is searched for in
 * the path. The flags of matching entries are combined into slot flags, and bit 0x01 marks the
 * program as excluded.
 */
#include "ExceptionEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace trv;

namespace {

// Gives the tests a zeroed block of the full shared size, so entries not filled in are empty
// strings.
struct Block {
  std::vector<unsigned char> mem = std::vector<unsigned char>(kBlockSize, 0);
  SharedBlock* b = reinterpret_cast<SharedBlock*>(mem.data());
  void Add(const char* entry) {
    // strncpy zero-fills the rest of the field but adds no terminator when the text fills it
    // completely.
    std::strncpy(b->exceptions[b->nExceptions++], entry, kExceptionLen);
  }
};

const char kPath[] = "c:\\program files\\editor\\edit.exe";

}  // namespace

// There is no validity check: letters from 'A' on give their code minus 55, and only 'a' to 'f'
// are folded to upper case. So 'G' gives 71 - 55 = 16 but 'g' gives 48, and 0xff counts as 255,
// not -1.
TEST(ExceptionEntry, HexDigitRule) {
  struct { char c; int v; } cases[] = {
      {'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
      {'g', 'g' - 55}, {'G', 16}, {' ', ' ' - 55}, {'\xff', 255 - 55},
  };
  for (auto& c : cases) EXPECT_EQ(ExceptionHexDigit(c.c), c.v) << c.c;
  EXPECT_EQ(ExceptionFlagsByte("3C x"), 0x3c);
  EXPECT_EQ(ExceptionFlagsByte("3c x"), 0x3c);
}

// Bits 0x04 and 0x08 permit resizing, so their absence sets a flag: neither gives SF_NO_RESIZE,
// both give none, and one alone keeps the width or the height.
TEST(ExceptionEntry, FlagsToSlotFlags) {
  struct { uint8_t flags; uint32_t dw; } cases[] = {
      {0x00, SF_NO_RESIZE},
      {0x0c, 0},
      {0x04, SF_KEEP_WIDTH},
      {0x08, SF_KEEP_HEIGHT},
      {0x02, SF_NO_TOPMOST | SF_NO_RESIZE},
      {0x22, SF_NO_TOPMOST | SF_NO_ROLLUP | SF_NO_RESIZE},
      {0x30, SF_NO_FAVREC | SF_NO_ROLLUP | SF_NO_RESIZE},
      {0x3e, SF_NO_TOPMOST | SF_NO_FAVREC | SF_NO_ROLLUP},
  };
  for (auto& c : cases) EXPECT_EQ(ExceptionSlotFlags(c.flags), c.dw) << int(c.flags);
}

TEST(ExceptionEntry, MatchingIsACaseSensitiveSubstringOfTheName) {
  EXPECT_TRUE(ExceptionMatches("01 edit.exe", kPath));
  EXPECT_TRUE(ExceptionMatches("01 editor\\", kPath));
  EXPECT_TRUE(ExceptionMatches("01-edit", kPath));  // any separator character
  EXPECT_FALSE(ExceptionMatches("01 EDIT.EXE", kPath));
  EXPECT_FALSE(ExceptionMatches("01 notepad.exe", kPath));
  EXPECT_FALSE(ExceptionMatches("01 edit.exe2", kPath));
}

TEST(ExceptionEntry, EntryWithoutANameMatchesNothing) {
  char entry[kExceptionLen] = {};
  std::memcpy(entry, "01\0 edit", 8);  // left-over bytes after the terminator
  EXPECT_FALSE(ExceptionMatches(entry, kPath));
  // An empty string is a substring of every path, so a missing name has to be refused explicitly.
  EXPECT_FALSE(ExceptionMatches("01 ", kPath));
  EXPECT_FALSE(ExceptionMatches("", kPath));
}

TEST(ExceptionEntry, UnterminatedEntryIsReadOnlyWithinItsField) {
  Block k;
  k.b->nExceptions = 1;
  std::memset(k.b->exceptions[0], 'x', kExceptionLen);
  std::memcpy(k.b->exceptions[0], "01 ", 3);
  std::strcpy(k.b->exceptions[1], "yyyy");  // a run-on read would see these
  // Exactly as long as the name in entry 0. With one character less the path can no longer contain
  // it.
  std::string path(kExceptionLen - 3, 'x');
  EXPECT_TRUE(ApplyExceptions(k.b, (path + "zz").c_str()).excluded);
  path.pop_back();
  EXPECT_FALSE(ApplyExceptions(k.b, path.c_str()).excluded);
}

// The first three names occur in the path and the fourth does not. A match does not end the scan:
// entry 0 excludes the program, yet the flags of entries 1 and 2 are still collected.
TEST(ExceptionEntry, EntriesCombineAndExcludeAddsNoFlags) {
  Block k;
  k.Add("01 edit");
  k.Add("22 editor");
  k.Add("10 program files");
  k.Add("20 notepad");
  ExceptionResult r = ApplyExceptions(k.b, kPath);
  EXPECT_TRUE(r.excluded);
  EXPECT_EQ(r.dwFlags, SF_NO_TOPMOST | SF_NO_ROLLUP | SF_NO_RESIZE | SF_NO_FAVREC);
}

TEST(ExceptionEntry, CountIsClampedToTheTable) {
  Block k;
  k.Add("01 edit");
  // A negative count hides even the matching entry 0. The second value is the smallest int32_t,
  // written as a difference because 2147483648 does not fit an int.
  for (int32_t n : {-1, -2147483647 - 1}) {
    k.b->nExceptions = n;
    EXPECT_FALSE(ApplyExceptions(k.b, kPath).excluded) << n;
  }
  std::strcpy(k.b->exceptions[kMaxExceptions - 1], "02 edit");
  k.b->nExceptions = 0x7fffffff;
  ExceptionResult r = ApplyExceptions(k.b, kPath);  // reads entries 0..63 only
  EXPECT_TRUE(r.excluded);
  EXPECT_EQ(r.dwFlags, SF_NO_TOPMOST | SF_NO_RESIZE);
}
