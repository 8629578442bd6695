#include "FolderMenuCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NavPath.h"

using namespace trv;

namespace {

// Builds a zeroed block whose count matches the given folders. Each path must be shorter than
// kDirLen and there may be at most kMaxRecentDirs of them, as strcpy checks nothing.
std::unique_ptr<SharedBlock> BlockWith(const std::vector<const char*>& dirs, int maxRecent = 32) {
  std::unique_ptr<SharedBlock> b(new SharedBlock());
  std::memset(b.get(), 0, sizeof(SharedBlock));
  for (size_t i = 0; i < dirs.size(); ++i) std::strcpy(b->recentDirs[i], dirs[i]);
  b->nRecent = int16_t(dirs.size());
  b->nMaxRecent = int16_t(maxRecent);
  return b;
}

// order maps a menu position to a snapshot index. It is given room for kMaxRecentDirs entries
// before the call and then cut to s.count, so a caller sees only positions in use.
std::vector<std::string> MenuTexts(const RecentSnapshot& s, bool sorted, bool addNum, std::vector<int>* order) {
  order->assign(kMaxRecentDirs, -1);
  RecentMenuOrder(s, sorted, false, order->data());
  order->resize(size_t(s.count));
  std::vector<std::string> texts;
  for (int k = 0; k < s.count; ++k) {
    char text[kRecentItemTextLen];
    // The folder comes from order[k] but the accelerator from k itself, so numbering follows the
    // position on screen and not the place in the list.
    RecentItemText(s.dirs[(*order)[size_t(k)]], k, addNum, false, text, sizeof text);
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

TEST(RecentMenu, TenFoldersGetAcceleratorsOneToNineThenA) {
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) paths.push_back("C:\\F" + std::to_string(i) + "\\");
  // The pointers are collected only after paths is complete; growing that vector would move the
  // strings and leave earlier pointers dangling.
  std::vector<const char*> dirs;
  for (auto& p : paths) dirs.push_back(p.c_str());
  auto b = BlockWith(dirs);
  RecentSnapshot s;
  TakeRecentSnapshot(b.get(), &s);
  std::vector<int> order;
  auto texts = MenuTexts(s, false, true, &order);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], "&1 F0  (C:)");
  EXPECT_EQ(texts[8], "&9 F8  (C:)");
  EXPECT_EQ(texts[9], "&A F9  (C:)");
  // Positions 0 to 8 give '1' to '9' and letters start at 9, so 31 gives 'A' + 22 = 'W'.
  EXPECT_EQ(RecentAccelerator(31), 'W');
  EXPECT_EQ(MenuTexts(s, false, false, &order)[0], "F0  (C:)");
}

TEST(RecentMenu, SortingKeepsEachItemsOwnFolder) {
  auto b = BlockWith({"C:\\zeta\\", "\\\\srv\\pub\\Beta\\", "D:\\alpha\\", "E:\\Alpha\\", "C:\\_under\\"});
  RecentSnapshot s;
  TakeRecentSnapshot(b.get(), &s);
  std::vector<int> order;
  auto texts = MenuTexts(s, true, true, &order);
  // _stricmp order: '_' (0x5F) sorts before the lowered letters; equal names keep list order.
  EXPECT_EQ(texts, (std::vector<std::string>{"&1 _under  (C:)", "&2 alpha  (D:)", "&3 Alpha  (E:)",
                                             "&4 Beta  (\\\\srv\\pub)", "&5 zeta  (C:)"}));
  // The first position shows entry 4, "_under". Entries 2 and 3 compare equal without case and so
  // stay in list order.
  EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1, 0}));
}

// The count is the smallest of nRecent, nMaxRecent and 32, and never below 0: 12 recent with a
// maximum of 8 gives 8, and 200 with 500 gives 32. Entries without a terminator are cut to kDirLen
// - 1 characters.
TEST(RecentMenu, SnapshotClampsCountsAndEntries) {
  struct Case {
    int nRecent, nMaxRecent, count;
  } cases[] = {{5, 8, 5}, {-3, 8, 0}, {40, 32, 32}, {12, 8, 8}, {5, 0, 0}, {5, -1, 0}, {200, 500, 32}};
  for (const Case& c : cases) {
    auto b = BlockWith({});
    b->nRecent = int16_t(c.nRecent);
    b->nMaxRecent = int16_t(c.nMaxRecent);
    std::memset(b->recentDirs, 'x', sizeof b->recentDirs);  // no terminators anywhere
    RecentSnapshot s;
    TakeRecentSnapshot(b.get(), &s);
    EXPECT_EQ(s.count, c.count) << c.nRecent << "/" << c.nMaxRecent;
    for (int i = 0; i < s.count; ++i) EXPECT_EQ(std::strlen(s.dirs[i]), size_t(kDirLen - 1));
  }
}

TEST(AddItem, TextAndFolderFollowTheTransferFormat) {
  char transfer[kTransferSize];
  std::memset(transfer, 0x55, sizeof transfer);
  // The label fills all 16 bytes with no terminator, and all 16 characters must still appear in
  // the text.
  const char label[16] = {'A', 'd', 'd', ' ', 't', 'o', ' ', 'f', 'a', 'v', 'o', 'u', 'r', 'i', 't', 'e'};
  size_t len = WriteAddItemText(transfer, sizeof transfer, label, sizeof label, "Letters  (C:)");
  EXPECT_STREQ(transfer, "Add to favourite: \"Letters  (C:)\"");  // label read within its 16 bytes
  EXPECT_EQ(len, std::strlen(transfer));
  ASSERT_TRUE(AppendTransferFolder(transfer, sizeof transfer, "C:\\Work\\Letters\\"));
  EXPECT_STREQ(transfer + len + 1, "C:\\Work\\Letters\\");
}

TEST(AddItem, NothingIsWrittenBeyondTheTransferArea) {
  char area[40];
  std::memset(area, 0x55, sizeof area);
  std::string name(100, 'n');
  // The area is declared as 32 bytes although 40 exist, so byte 32 acts as a guard. The long name
  // is cut to leave 31 characters and a terminator.
  WriteAddItemText(area, 32, "Remove", 16, name.c_str());
  EXPECT_EQ(std::strlen(area), 31u);
  EXPECT_EQ(area[32], 0x55);
  EXPECT_FALSE(AppendTransferFolder(area, 32, "C:\\"));  // text fills the area: no room

  char small[32];
  WriteAddItemText(small, sizeof small, "Add", 16, "x");  // 'Add: "x"' is 8 characters
  // Copied by length, not up to the first zero, so the comparison also covers the bytes behind the
  // text, where a partly copied folder would show.
  const std::string before(small, sizeof small);
  EXPECT_FALSE(AppendTransferFolder(small, sizeof small, "C:\\a folder too long for it\\"));
  EXPECT_EQ(std::string(small, sizeof small), before);
  // The folder starts at 9, leaving 23 bytes. This one needs 20 + 1 = 21, while the refused one
  // needs 28 + 1 = 29.
  EXPECT_TRUE(AppendTransferFolder(small, sizeof small, "C:\\just fits 20 chr\\"));
  std::memset(small, 'z', sizeof small);  // no terminator at all
  // Without a terminator there is no end of text to append after.
  EXPECT_FALSE(AppendTransferFolder(small, sizeof small, "C:\\"));
}

TEST(AddItem, FolderComparisonIgnoresCaseOnly) {
  EXPECT_TRUE(SamePathIgnoringCase("C:\\Work\\Letters\\", "c:\\WORK\\letters\\"));
  EXPECT_FALSE(SamePathIgnoringCase("C:\\Work\\Letters\\", "C:\\Work\\Letters"));
  EXPECT_FALSE(SamePathIgnoringCase("C:\\Work\\", "C:\\Work\\Letters\\"));
}

// The path is edited in place. A drive root keeps its backslash, because "C:" alone means the
// current folder on that drive.
TEST(NavPath, BrowseSelectionDropsTheTrailingBackslash) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"C:\\Data\\", "C:\\Data"}, {"C:\\Data", "C:\\Data"}, {"C:\\", "C:\\"},
               {"\\\\srv\\pub\\", "\\\\srv\\pub"}, {"", ""}};
  for (const Case& c : cases) {
    char path[260];
    std::strcpy(path, c.in);
    BrowseSelectionPath(path);
    EXPECT_STREQ(path, c.out) << c.in;
  }
}

// "explore" is used only when it is asked for and the path ends in a backslash. A leading quoted
// part becomes the file, quotes included, and what follows the space becomes the parameters, or
// null if nothing does. An unclosed quote, or a quoted folder with a backslash after the quote, is
// passed on whole.
TEST(NavPath, ShellTargetOfFoldersAndQuotedPrograms) {
  struct Case {
    const char* in;
    bool explore;
    const char* verb;
    const char* file;
    const char* params;  // null: none
  } cases[] = {
      {"C:\\Data\\", false, "open", "C:\\Data\\", nullptr},
      {"C:\\Data\\", true, "explore", "C:\\Data\\", nullptr},
      {"C:\\notes.txt", true, "open", "C:\\notes.txt", nullptr},
      {"\"C:\\Tools\\ed.exe\" -n file.txt", false, "open", "\"C:\\Tools\\ed.exe\"", "-n file.txt"},
      {"\"C:\\Tools\\ed.exe\"", false, "open", "\"C:\\Tools\\ed.exe\"", nullptr},
      {"\"C:\\Tools\\ed.exe\" ", false, "open", "\"C:\\Tools\\ed.exe\"", nullptr},
      {"\"C:\\unclosed -x", false, "open", "\"C:\\unclosed -x", nullptr},
      {"\"C:\\Quoted folder\\\"\\", true, "explore", "\"C:\\Quoted folder\\\"\\", nullptr},
  };
  for (const Case& c : cases) {
    char path[260];
    std::strcpy(path, c.in);
    ShellTarget t = SplitShellTarget(path, c.explore);
    EXPECT_STREQ(t.verb, c.verb) << c.in;
    EXPECT_STREQ(t.file, c.file) << c.in;
    if (c.params)
      EXPECT_STREQ(t.params, c.params) << c.in;
    else
      EXPECT_EQ(t.params, nullptr) << c.in;
  }
}

TEST(NavPath, OnlyFullPathsWithoutATrailingSpaceAreTyped) {
  struct Case {
    const char* path;
    bool typed;
  } cases[] = {
      {"C:\\Data\\", true},
      {"C:\\Data", true},
      {"c:\\", true},
      {"\\\\srv\\pub\\", true},
      {"C:\\My Data\\x", true},
      {"C:\\Data ", false},  // the system would find C:\Data
      {"C:\\Data \\", false},
      {"C:\\ \\", false},
      {"Data", false},
      {"Data\\", false},
      {"..\\Data", false},
      {"\\Data\\", false},  // on the current drive
      {"C:", false},        // the drive's current folder
      {"C:Data", false},
      {"\\\\\\srv\\", false},
      {"\"C:\\Tools\\ed.exe\" -n", false},
      {"1:\\x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTypableFolderPath(c.path), c.typed) << '"' << c.path << '"';
}

TEST(NavPath, RecentEntriesGoOutAsFullFolderPaths) {
  struct Case {
    const char* entry;
    const char* out;  // null: the entry is not used
  } cases[] = {
      {"C:\\proj\\old\\", "C:\\proj\\old\\"},
      {"C:\\proj\\old", "C:\\proj\\old\\"},  // from settings.cfg or Windows' list
      {"d:\\", "d:\\"},
      {"\\\\srv\\pub", "\\\\srv\\pub\\"},
      {"C:\\old ", "C:\\old \\"},
      // Other entries go out as they are, for the navigation to refuse: a
      // backslash would make "C:" the drive's root.
      {"C:", "C:"},
      {"C:proj", "C:proj"},
      {"proj\\old", "proj\\old"},
      {"\"C:\\Tools\\ed.exe\" -n", nullptr},  // does not fit
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[16] = "untouched";
    bool used = RecentFolderPath(c.entry, out, sizeof out);
    EXPECT_EQ(used, c.out != nullptr) << c.entry;
    EXPECT_STREQ(out, c.out ? c.out : "untouched") << c.entry;
  }
  // The backslash must fit too.
  char out[13];
  EXPECT_TRUE(RecentFolderPath("C:\\12345678\\", out, sizeof out));
  EXPECT_FALSE(RecentFolderPath("C:\\123456789", out, sizeof out));
  EXPECT_TRUE(RecentFolderPath("C:\\12345678", out, sizeof out));
}
