/*
 * Covers the editing side of the exception table: entries are decoded into items of name and
 * flags, encoded again, and whole lists are written to and read from the shared block. Writing
 * normalises the text, so a list read back may differ in case from the one written. The tests also
 * fix what happens to lists that are too long and to counts or entries that are damaged.
 */
#include "ExceptionList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace trv;

namespace {

std::unique_ptr<SharedBlock> NewBlock() {
  std::unique_ptr<SharedBlock> b(new SharedBlock());
  std::memset(b.get(), 0, sizeof(SharedBlock));
  return b;
}

}  // namespace

// The name starts at index 3, and anything shorter has an empty one. A missing hex digit counts as
// zero in its own place, so "1" gives 0x10, not 0x01.
TEST(ExceptionList, EntryDecoding) {
  struct {
    const char* entry;
    uint8_t flags;
    const char* name;
  } cases[] = {
      {"0c c:\\tools\\edit.exe", 0x0c, "c:\\tools\\edit.exe"},
      {"0C someapp", 0x0c, "someapp"},
      {"3f x", 0x3f, "x"},
      {"1c ", 0x1c, ""},
      {"1c", 0x1c, ""},
      {"1", 0x10, ""},
      {"", 0x00, ""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(ExceptionItemFlags(c.entry), c.flags) << c.entry;
    EXPECT_EQ(ExceptionItemName(c.entry), c.name) << c.entry;
  }
}

// Matching against program paths is case-sensitive, so the case written here decides whether an
// entry can match.
TEST(ExceptionList, EntriesAreWrittenInLowerCase) {
  EXPECT_EQ(MakeExceptionEntry({"C:\\Program Files\\NotePad.EXE", 0x0c}),
            "0c c:\\program files\\notepad.exe");
  EXPECT_EQ(MakeExceptionEntry({"Word", 0x3d}), "3d word");
  // Only A to Z are lowered: other bytes stay as they are.
  EXPECT_EQ(MakeExceptionEntry({"\xC4PFEL", 0x00}), "00 \xC4pfel");
  // A name too long for the entry is cut, the terminator stays inside it.
  EXPECT_EQ(MakeExceptionEntry({std::string(300, 'a'), 1}).size(), size_t(kExceptionLen - 1));
}

// An item with an empty name keeps its place and its flags through the round trip.
TEST(ExceptionList, RoundTripThroughTheBlock) {
  auto b = NewBlock();
  std::vector<ExceptionItem> items = {{"Setup.exe", 0x01}, {"winword", 0x21}, {"", 0x0c}};
  ASSERT_TRUE(WriteExceptions(b.get(), items));
  EXPECT_EQ(b->nExceptions, 3);
  EXPECT_STREQ(b->exceptions[0], "01 setup.exe");
  EXPECT_STREQ(b->exceptions[1], "21 winword");
  EXPECT_STREQ(b->exceptions[2], "0c ");

  std::vector<ExceptionItem> back = ReadExceptions(b.get());
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].name, "setup.exe");
  EXPECT_EQ(back[0].flags, 0x01);
  EXPECT_EQ(back[1].flags, 0x21);
  EXPECT_EQ(back[2].name, "");

  // A shorter list leaves no stale text behind its entries' terminators.
  std::strcpy(b->exceptions[0], "0c a-very-long-name-that-was-here-before");
  ASSERT_TRUE(WriteExceptions(b.get(), {{"ab", 0x0c}}));
  EXPECT_EQ(b->nExceptions, 1);
  // "0c ab" fills bytes 0 to 4 and its terminator is byte 5, so everything from 6 on must have
  // been cleared.
  for (int i = 6; i < kExceptionLen; ++i) ASSERT_EQ(b->exceptions[0][i], 0) << i;
}

// A list of 65 is refused as a whole, not cut: the count and the last entry stay as the previous
// write left them.
TEST(ExceptionList, TheTableHoldsSixtyFour) {
  auto b = NewBlock();
  std::vector<ExceptionItem> items(kMaxExceptions, ExceptionItem{"prog", 0x0c});
  EXPECT_TRUE(WriteExceptions(b.get(), items));
  EXPECT_EQ(b->nExceptions, 64);
  items.push_back({"one-too-many", 0x0c});
  EXPECT_FALSE(WriteExceptions(b.get(), items));
  EXPECT_EQ(b->nExceptions, 64);
  EXPECT_STREQ(b->exceptions[63], "0c prog");
}

TEST(ExceptionList, JunkCountsAreClamped) {
  auto b = NewBlock();
  std::strcpy(b->exceptions[0], "04 notepad");
  b->nExceptions = -5;
  EXPECT_TRUE(ReadExceptions(b.get()).empty());
  // Clamped to 64, and the empty entries are returned as items too, so the size is that of the
  // table.
  b->nExceptions = 1000;
  EXPECT_EQ(ReadExceptions(b.get()).size(), size_t(kMaxExceptions));
  // An entry without a terminator is read within its 264 bytes.
  std::memset(b->exceptions[1], 'x', kExceptionLen);
  // 264 bytes less two digits and the separator leave a name of 261.
  EXPECT_EQ(ReadExceptions(b.get())[1].name.size(), size_t(kExceptionLen - 3));
}
