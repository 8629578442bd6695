/*
 * Merges a block's list of recent folders with folders taken from shortcuts and checks which ones
 * remain, in what order and in which spelling. Merge reads the old entries from the block, has
 * FakeFolders report their state and opening time, and lets MergeIntoRecentList write the newest
 * ones back. The result can't be longer than the old list or nMaxRecent. The last tests cover the
 * helpers for case folding, link names, path roots and shortcut headers.
 */
#include "RecentImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace trv;

namespace {

using List = std::vector<std::string>;

// Owns a shared block on the heap, prepared with a given list.
struct Block {
  std::unique_ptr<SharedBlock> b{new SharedBlock()};

  // InitNewBlock has to come first, as the fields set after it replace its values. Entries are
  // copied without a length check, so each must be shorter than kDirLen and there may be at most
  // kMaxRecentDirs.
  explicit Block(const List& entries, int maxRecent = 8) {
    InitNewBlock(b.get());
    b->RecentFromWin = 1;
    b->nMaxRecent = int16_t(maxRecent);
    b->nRecent = int16_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) std::strcpy(b->recentDirs[i], entries[i].c_str());
  }

  List Recent() const {
    List out;
    for (int i = 0; i < b->nRecent; ++i) out.emplace_back(b->recentDirs[i]);
    return out;
  }
};

// The folders an old entry may name: existing and opened with a time,
// existing but not to be opened, or (anything else) gone.
struct FakeFolders {
  std::map<std::string, FolderState> folders;

  void Opened(const std::string& path, uint64_t time) { folders[path] = {true, true, time}; }
  // The time 12345 is later than the others used alongside it. If the merge took it into account,
  // the folder would sort first instead of last.
  void Unopenable(const std::string& path) { folders[path] = {true, false, 12345}; }

  FolderProbe Probe() const {
    // The probe refers to this object, so the object has to outlive it. Folders added later are
    // still seen.
    return [this](const std::string& path) {
      auto it = folders.find(path);
      return it != folders.end() ? it->second : FolderState{false, false, 0};
    };
  }
};

struct Shortcut {
  const char* target;
  uint64_t time;
};

CDirTimes Shortcuts(const std::vector<Shortcut>& shortcuts) {
  CDirTimes out;
  for (const Shortcut& s : shortcuts) out.Add(s.target, s.time);
  return out;
}

int Merge(Block& block, const std::vector<Shortcut>& shortcuts, const FakeFolders& folders) {
  // The old entries are read into a list of their own before the merge overwrites the block's
  // array.
  return MergeIntoRecentList(block.b.get(), Shortcuts(shortcuts), ReadRecentEntries(block.b.get()),
                             folders.Probe());
}

}  // namespace

TEST(RecentImport, FiveOldEntriesAndTwentyShortcutsKeepTheFiveNewest) {
  Block block({"C:\\Old0\\", "C:\\Old1\\", "C:\\Old2\\", "C:\\Old3\\", "C:\\Old4\\"});
  FakeFolders folders;
  // Old entries at times 105, 95, 85, 75, 65; shortcuts at 10, 20, ..., 200.
  for (int i = 0; i < 5; ++i)
    folders.Opened("C:\\Old" + std::to_string(i) + "\\", 105 - 10 * uint64_t(i));
  std::vector<std::string> names;
  std::vector<Shortcut> shortcuts;
  for (int i = 1; i <= 20; ++i) names.push_back("D:\\Link" + std::to_string(i));
  for (int i = 1; i <= 20; ++i) shortcuts.push_back({names[i - 1].c_str(), uint64_t(10 * i)});

  // The newest old entry has time 105, but the five newest shortcuts have 160 to 200 and take all
  // five places.
  EXPECT_EQ(Merge(block, shortcuts, folders), 5);
  EXPECT_EQ(block.Recent(), (List{"D:\\Link20", "D:\\Link19", "D:\\Link18", "D:\\Link17",
                                  "D:\\Link16"}));

  // Old folders newer than most shortcuts hold their places among them.
  Block mixed({"C:\\Old0\\", "C:\\Old1\\", "C:\\Old2\\", "C:\\Old3\\", "C:\\Old4\\"});
  for (int i = 0; i < 5; ++i)
    folders.Opened("C:\\Old" + std::to_string(i) + "\\", 1000 - 100 * uint64_t(i));
  // Its time rises from 200 to 950, between Old0 at 1000 and Old1 at 900. Old4 at 600 is then the
  // sixth newest and falls out.
  shortcuts[19].time = 950;  // D:\Link20
  EXPECT_EQ(Merge(mixed, shortcuts, folders), 5);
  EXPECT_EQ(mixed.Recent(),
            (List{"C:\\Old0", "D:\\Link20", "C:\\Old1", "C:\\Old2", "C:\\Old3"}));
}

TEST(RecentImport, OldEntriesAreCheckedAndTrimmed) {
  Block block({"C:\\", "C:\\Gone\\", "E:\\Locked\\", "D:\\Plain"});
  FakeFolders folders;
  folders.Opened("C:\\", 30);
  folders.Unopenable("E:\\Locked\\");
  folders.Opened("D:\\Plain", 20);
  EXPECT_EQ(Merge(block, {}, folders), 3);
  // A drive root loses its backslash; a folder that can't be opened keeps
  // its backslash and sorts last; a vanished folder is dropped.
  EXPECT_EQ(block.Recent(), (List{"C:", "D:\\Plain", "E:\\Locked\\"}));
}

TEST(RecentImport, SameFolderInOtherCaseOrWithBackslashBecomesOneEntry) {
  // Paths are equal regardless of case and a trailing backslash. The newer of the two supplies the
  // spelling, not just the position.
  struct Case {
    const char* what;
    uint64_t oldTime;
    uint64_t shortcutTime;
    bool opened;
    List expected;
  } cases[] = {
      {"shortcut newer: written as the shortcut has it", 10, 20, true,
       {"C:\\Data\\Reports", "D:\\Other"}},
      {"old entry newer: written as the old entry, backslash removed", 20, 10, true,
       {"c:\\data\\REPORTS", "D:\\Other"}},
      {"old entry not opened: the shortcut wins", 0, 10, false,
       {"C:\\Data\\Reports", "D:\\Other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block block({"c:\\data\\REPORTS\\", "D:\\Other\\"});
    FakeFolders folders;
    if (c.opened)
      folders.Opened("c:\\data\\REPORTS\\", c.oldTime);
    else
      folders.Unopenable("c:\\data\\REPORTS\\");
    // Time 5 puts this folder last in each case. It keeps its place only if the other two paths
    // really become one entry, as the list has two places.
    folders.Opened("D:\\Other\\", 5);
    EXPECT_EQ(Merge(block, {{"C:\\Data\\Reports", c.shortcutTime}}, folders), 2);
    EXPECT_EQ(block.Recent(), c.expected);
  }
}

TEST(RecentImport, ListNeverGrows) {
  FakeFolders folders;
  folders.Opened("C:\\A\\", 1);
  std::vector<Shortcut> shortcuts = {{"D:\\X", 5}, {"D:\\Y", 4}, {"D:\\Z", 3}};

  // The old list's length is the limit, so an empty list stays empty however many shortcuts there
  // are.
  Block empty({});
  EXPECT_EQ(Merge(empty, shortcuts, folders), 0);
  EXPECT_EQ(empty.b->nRecent, 0);

  Block one({"C:\\A\\"});
  EXPECT_EQ(Merge(one, shortcuts, folders), 1);
  EXPECT_EQ(one.Recent(), List{"D:\\X"});

  // nMaxRecent lowered below the list's length bounds it too.
  Block capped({"C:\\A\\", "C:\\B\\", "C:\\C\\", "C:\\D\\"}, 2);
  EXPECT_EQ(Merge(capped, shortcuts, folders), 2);
  EXPECT_EQ(capped.Recent(), (List{"D:\\X", "D:\\Y"}));
  EXPECT_STREQ(capped.b->recentDirs[2], "C:\\C\\");  // beyond the count: untouched
}

TEST(RecentImport, EqualTimesKeepTheOrderFound) {
  Block block({"C:\\Old1\\", "C:\\Old2\\", "C:\\Old3\\", "C:\\Old4\\"});
  FakeFolders folders;
  folders.Opened("C:\\Old1\\", 7);
  folders.Unopenable("C:\\Old2\\");
  folders.Unopenable("C:\\Old3\\");
  folders.Opened("C:\\Old4\\", 7);
  // Shortcuts enter before the old entries and equal times are not reordered. B therefore stays
  // ahead of A, and both precede Old1 and Old4. The two folders that can't be opened sort behind
  // them and miss the four places.
  EXPECT_EQ(Merge(block, {{"D:\\B", 7}, {"D:\\A", 7}}, folders), 4);
  EXPECT_EQ(block.Recent(), (List{"D:\\B", "D:\\A", "C:\\Old1", "C:\\Old4"}));
}

TEST(RecentImport, JunkCountsAndEntriesStayInBounds) {
  FakeFolders folders;
  std::string longest(kDirLen - 1, 'x');
  folders.Opened(longest, 9);

  // nRecent above 32 reads 32 entries; an entry without its terminator is
  // read as its first 259 characters.
  Block block({});
  // The count is set past what the array holds, as the constructor could not copy that many
  // entries. The memset below also removes the terminators.
  block.b->nRecent = 500;
  block.b->nMaxRecent = 500;
  std::memset(block.b->recentDirs, 'x', sizeof block.b->recentDirs);
  EXPECT_EQ(ReadRecentEntries(block.b.get()).size(), size_t(kMaxRecentDirs));
  EXPECT_EQ(ReadRecentEntries(block.b.get())[0], longest);
  EXPECT_EQ(Merge(block, {}, folders), 1);  // 32 equal entries make one
  // The entry written back is terminated again, although the one it came from was not.
  EXPECT_EQ(block.b->recentDirs[0][kDirLen - 1], 0);
  EXPECT_EQ(std::string(block.b->recentDirs[0]), longest);

  // A negative count has to read as an empty list; converted to an unsigned size it would become
  // huge.
  block.b->nRecent = -3;
  EXPECT_TRUE(ReadRecentEntries(block.b.get()).empty());
  EXPECT_EQ(Merge(block, {{"D:\\X", 1}}, folders), 0);

  Block negativeMax({"C:\\A\\"}, -1);
  EXPECT_EQ(Merge(negativeMax, {{"D:\\X", 1}}, folders), 0);
}

TEST(RecentImport, CallerFoldsCase) {
  // 0xC4 and 0xE4 are one letter in upper and lower case in Windows-1252.
  FoldCase latin1 = [](const std::string& s) {
    std::string out = AsciiLower(s);
    for (char& c : out)
      if (c == '\xC4') c = '\xE4';
    return out;
  };
  CDirTimes times;
  times.Add("C:\\\xC4pfel", 1);
  times.Add("C:\\\xE4pfel\\", 2);
  times.Add("C:\\Birnen", 3);
  times.MergeNewestFirst(latin1);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0].path, "C:\\Birnen");
  // The newer spelling survives with its backslash, so merging alone doesn't trim paths.
  EXPECT_EQ(times[1].path, "C:\\\xE4pfel\\");
}

TEST(RecentImport, LinkNamesAndPathRoots) {
  EXPECT_TRUE(IsLinkFileName("Docs.lnk"));
  EXPECT_TRUE(IsLinkFileName("DOCS.LNK"));
  EXPECT_FALSE(IsLinkFileName("Docs.lnk2"));
  EXPECT_FALSE(IsLinkFileName("lnk"));
  EXPECT_FALSE(IsLinkFileName("Docs.url"));

  // A drive needs a colon and a backslash, as "C:Data" is relative. A network path needs a server
  // and a share, both not empty, and its root gets a closing backslash even if the input had none.
  const std::pair<const char*, const char*> roots[] = {
      {"C:\\Data\\x", "C:\\"},
      {"d:\\", "d:\\"},
      {"C:Data", ""},
      {"\\Data", ""},
      {"Data\\x", ""},
      {"\\\\server\\share\\dir", "\\\\server\\share\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      {"\\\\server", ""},
      {"\\\\\\share\\x", ""},
      {"\\\\server\\\\x", ""},
  };
  for (const auto& r : roots) EXPECT_EQ(PathRoot(r.first), r.second) << r.first;
}

TEST(RecentImport, ShortcutHeaderGivesTheTargetsAttributes) {
  unsigned char header[kShortcutHeaderSize] = {0x4C, 0, 0, 0, 0x01, 0x14, 0x02, 0, 0, 0,
                                               0,    0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  // Bytes 24 to 27 hold the attributes, low byte first, so 0x10 and 0x80 give 0x80000010. Using
  // the top bit shows that the value is assembled without losing it.
  header[24] = 0x10;
  header[27] = 0x80;
  uint32_t attributes = 0;
  EXPECT_TRUE(ShortcutHeaderAttributes(header, sizeof header, &attributes));
  EXPECT_EQ(attributes, 0x80000010u);
  EXPECT_FALSE(ShortcutHeaderAttributes(header, sizeof header - 1, &attributes));
  // Byte 19 is the last of the class id, so a comparison that ended one byte early would still
  // accept this header.
  header[19] = 0x47;  // another class id
  EXPECT_FALSE(ShortcutHeaderAttributes(header, sizeof header, &attributes));
}
