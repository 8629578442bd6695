/*
 * Drives AddRecent on a freshly initialised SharedBlock and checks the table of recent folders it
 * leaves behind. A Block sets recentDirs and nRecent by hand, AddRecent puts the given path in
 * front, and List reads the table back in order. Later tests bring the block into states a plain
 * fill does not give, such as a negative count or entries without a terminator, and check that the
 * table's bounds hold.
 */
#include "RecentList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace trv;

namespace {

struct Block {
  std::unique_ptr<SharedBlock> b{new SharedBlock()};

  // Copies the entries unchecked, so a caller must keep to 32 of them and to 259 characters each.
  // More entries than maxRecent are allowed on purpose: two of the cases start from such a list.
  Block(int maxRecent, std::vector<std::string> entries) {
    InitNewBlock(b.get());
    b->nMaxRecent = int16_t(maxRecent);
    b->nRecent = int16_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
      std::strcpy(b->recentDirs[i], entries[i].c_str());
  }

  // Trusts nRecent and the terminators, so it suits blocks whose entries are known to be
  // terminated.
  std::vector<std::string> List() const {
    std::vector<std::string> out;
    for (int i = 0; i < b->nRecent; ++i) out.emplace_back(b->recentDirs[i]);
    return out;
  }
};

using List = std::vector<std::string>;

struct AddCase {
  const char* what;
  int maxRecent;
  List before;
  const char* path;
  List after;
};

}  // namespace

TEST(RecentList, AddRecentCases) {
  const AddCase cases[] = {
      {"first entry of an empty list", 8, {}, "C:\\Temp\\", {"C:\\Temp\\"}},
      {"already first: nothing changes", 8, {"C:\\Temp\\", "D:\\"}, "C:\\Temp\\",
       {"C:\\Temp\\", "D:\\"}},
      {"third moves to the front", 8, {"A:\\", "B:\\", "C:\\Temp\\", "D:\\"}, "C:\\Temp\\",
       {"C:\\Temp\\", "A:\\", "B:\\", "D:\\"}},
      {"new folder goes in front", 8, {"A:\\", "B:\\"}, "C:\\Temp\\",
       {"C:\\Temp\\", "A:\\", "B:\\"}},
      {"full list drops its last entry", 3, {"A:\\", "B:\\", "D:\\"}, "C:\\Temp\\",
       {"C:\\Temp\\", "A:\\", "B:\\"}},
      {"last entry of a full list moves up", 3, {"A:\\", "B:\\", "C:\\Temp\\"}, "C:\\Temp\\",
       {"C:\\Temp\\", "A:\\", "B:\\"}},
      {"comparison is case-sensitive", 8, {"C:\\Temp\\"}, "c:\\temp\\",
       {"c:\\temp\\", "C:\\Temp\\"}},
      {"an imported entry without backslash differs", 8, {"C:\\Temp"}, "C:\\Temp\\",
       {"C:\\Temp\\", "C:\\Temp"}},
      {"backslash appended", 8, {"C:\\Temp\\"}, "C:\\Temp", {"C:\\Temp\\"}},
      {"capacity 1 replaces", 1, {"A:\\"}, "B:\\", {"B:\\"}},
      {"list longer than the maximum is cut to it", 2, {"A:\\", "B:\\", "C:\\", "D:\\"}, "E:\\",
       {"E:\\", "A:\\"}},
      {"match beyond the maximum is not duplicated", 2, {"A:\\", "B:\\", "C:\\", "D:\\"}, "D:\\",
       {"D:\\", "A:\\"}},
  };
  for (const AddCase& c : cases) {
    Block blk(c.maxRecent, c.before);
    // True means the path is now at the front, also when it was there already and nothing had to
    // move.
    EXPECT_TRUE(AddRecent(blk.b.get(), c.path)) << c.what;
    EXPECT_EQ(blk.List(), c.after) << c.what;
  }
}

TEST(RecentList, MaximumZeroRecordsNothing) {
  Block blk(0, {});
  EXPECT_FALSE(AddRecent(blk.b.get(), "C:\\Temp\\"));
  EXPECT_EQ(blk.b->nRecent, 0);
  // The count alone would not show a path written into slot 0 without being counted.
  EXPECT_EQ(blk.b->recentDirs[0][0], 0);
}

TEST(RecentList, JunkCountsStayWithinTheTable) {
  Block blk(30000, {});
  // A negative count has to act as an empty list, or the first add would index before the table.
  blk.b->nRecent = -5;
  EXPECT_EQ(RecentCapacity(blk.b.get()), 32);
  for (int i = 0; i < 40; ++i) AddRecent(blk.b.get(), ("C:\\d" + std::to_string(i)).c_str());
  EXPECT_EQ(blk.b->nRecent, 32);
  EXPECT_STREQ(blk.b->recentDirs[0], "C:\\d39\\");
  // After d0 to d39 the newest is at index 0, so index 31 holds d(39 - 31) = d8; d0 to d7 have
  // dropped out.
  EXPECT_STREQ(blk.b->recentDirs[31], "C:\\d8\\");
  // Nothing was written past the table.
  EXPECT_EQ(blk.b->favPoolOffset, 0);

  blk.b->nRecent = 1000;
  AddRecent(blk.b.get(), "C:\\x");
  EXPECT_EQ(blk.b->nRecent, 32);
}

TEST(RecentList, UnterminatedEntriesAreReadWithinTheirBytesAndEndTerminated) {
  Block blk(4, {});
  blk.b->nRecent = 2;
  // Fills the whole field including its last byte, so no terminator is left for strlen or strcpy
  // to stop at.
  std::memset(blk.b->recentDirs[0], 'x', kDirLen);
  std::memset(blk.b->recentDirs[1], 'y', kDirLen);
  ASSERT_TRUE(AddRecent(blk.b.get(), "C:\\Temp\\"));
  ASSERT_EQ(blk.b->nRecent, 3);
  EXPECT_STREQ(blk.b->recentDirs[0], "C:\\Temp\\");
  // The last byte of each moved entry becomes the terminator, which leaves kDirLen - 1 characters.
  for (int i = 1; i < 3; ++i) EXPECT_EQ(std::strlen(blk.b->recentDirs[i]), size_t(kDirLen - 1));
}

TEST(RecentList, PathThatCannotFitIsNotRecorded) {
  Block blk(8, {"A:\\"});
  std::string fits = "C:\\" + std::string(255, 'a') + "\\";  // 259 characters
  std::string tooLong = "C:\\" + std::string(256, 'a');       // 259, no room for the backslash
  EXPECT_TRUE(AddRecent(blk.b.get(), fits.c_str()));
  EXPECT_FALSE(AddRecent(blk.b.get(), tooLong.c_str()));
  EXPECT_FALSE(AddRecent(blk.b.get(), ""));
  // The two refused paths left no trace, and the accepted one is stored in full.
  EXPECT_EQ(blk.List(), (List{fits, "A:\\"}));
}

TEST(RecentList, PathTakenFromTheListItself) {
  Block blk(8, {"A:\\", "B:\\", "C:\\"});
  ASSERT_TRUE(AddRecent(blk.b.get(), blk.b->recentDirs[2]));
  EXPECT_EQ(blk.List(), (List{"C:\\", "A:\\", "B:\\"}));
}

// A folder in the user's language is recorded as the code page holds it; one
// whose name the code page could not represent came through with '?', which
// no folder name holds: it would lead nowhere and is not recorded.
TEST(RecentList, NamesInTheCodePage) {
  // The bytes E9 and F8 are kept as they are; the added backslash is the sole change.
  Block accented(8, {"C:\\Temp\\"});
  EXPECT_TRUE(AddRecent(accented.b.get(), "C:\\Caf\xE9\\S\xF8ren's files"));
  EXPECT_EQ(accented.List(), (List{"C:\\Caf\xE9\\S\xF8ren's files\\", "C:\\Temp\\"}));

  Block lost(8, {"C:\\Temp\\"});
  EXPECT_FALSE(AddRecent(lost.b.get(), "C:\\??????\\"));
  EXPECT_EQ(lost.List(), (List{"C:\\Temp\\"}));
}
