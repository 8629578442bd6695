#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace trv;

namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/trv-cfg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    b_ = NewBlock(&mem_);
    env_.favAddLabel = "Add";
    env_.favKnownLabel = "Known";
    env_.topmostItem = "Always on top";
    env_.rollupItem = "Roll up";
    // One screen: the virtual desktop has the same size as the primary screen, and its origin is
    // left to the defaults of SettingsEnv.
    env_.cxScreen = 1024;
    env_.cyScreen = 768;
    env_.cxVirtual = 1024;
    env_.cyVirtual = 768;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // The vector owns the bytes and the returned pointer is a view into them. Calling this again on
  // the same vector wipes the block, and the older pointer must then be replaced by the new one.
  // The zero fill gives bytes that no field covers a known value, which the byte-by-byte
  // comparison of two blocks relies on.
  static SharedBlock* NewBlock(std::vector<uint8_t>* mem) {
    mem->assign(kBlockSize, 0);
    auto* b = reinterpret_cast<SharedBlock*>(mem->data());
    InitNewBlock(b);
    return b;
  }

  std::string CfgPath() const { return dir_ + "/settings.cfg"; }

  // Binary mode and an explicit length let NUL bytes and bare CRs reach the file as given.
  void WriteCfg(const std::string& text) {
    FILE* f = std::fopen(CfgPath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  // A missing file and an empty one both give an empty string, so tests that care about the
  // difference ask access() instead.
  std::string ReadCfg() const {
    std::string text;
    if (FILE* f = std::fopen(CfgPath().c_str(), "rb")) {
      for (int c; (c = std::getc(f)) != EOF;) text.push_back(char(c));
      std::fclose(f);
    }
    return text;
  }

  void Load(SharedBlock* b = nullptr) {
    LoadSettings(b ? b : b_, dir_.c_str(), env_, &tray_, &currentDir_);
  }
  void LoadText(const std::string& text) {
    WriteCfg(text);
    Load();
  }
  bool Save(const PageChecks& checks = PageChecks()) {
    return SaveSettings(b_, dir_.c_str(), checks, currentDir_, Steps());
  }
  // The platform's file steps as a POSIX system does them.
  static SettingsFileSteps Steps() {
    SettingsFileSteps steps;
    steps.writeNew = [](const std::string& path, const std::string& bytes) {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0) return false;
      bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
      ok = close(fd) == 0 && ok;
      if (!ok) unlink(path.c_str());
      return ok;
    };
    steps.replace = [](const std::string& temp, const std::string& path, const std::string&) {
      return std::rename(temp.c_str(), path.c_str()) == 0;
    };
    steps.removeOwn = [](const std::string& path) { return std::remove(path.c_str()) == 0; };
    steps.writer = unsigned(getpid());
    return steps;
  }
  // The folder's names other than settings.cfg.
  std::vector<std::string> OtherNames() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != "settings.cfg") names.push_back(name);
      }
      closedir(d);
    }
    return names;
  }
  // The file's lines end in CR LF.
  static std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }

  std::string dir_;
  // Backs b_, so it must not be resized while that pointer is in use.
  std::vector<uint8_t> mem_;
  SharedBlock* b_ = nullptr;
  SettingsEnv env_;
  bool tray_ = false;
  std::string currentDir_;
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
  // Stale values, to show that loading resets them even when there is no file to read.
  b_->nRecent = 5;
  b_->nExceptions = 3;
  b_->nPixelsLeft = 9;
  b_->bSwitchYZ = 1;
  env_.favAddLabel = "Add this folder to the list";  // longer than its field
  env_.topmostItem = std::string(100, 't');
  Load();

  EXPECT_EQ(b_->nMaxRecent, 8);
  EXPECT_EQ(b_->nPixelsLeft, 2);
  // This key has no default; the 0 is what the fresh block held.
  EXPECT_EQ(b_->nMaxPixelsLeft, 0);
  EXPECT_EQ(b_->DisplayButtons, 0x2fu);
  EXPECT_EQ(b_->ResizeFlags, 1);
  EXPECT_EQ(b_->ResizeHeight, 125);
  EXPECT_EQ(b_->ResizeWidth, 125);
  EXPECT_EQ(b_->nWantClickDir, 1);
  EXPECT_EQ(b_->nRecent, 0);
  EXPECT_EQ(b_->nExceptions, 0);
  EXPECT_EQ(b_->bSwitchYZ, 0);
  EXPECT_TRUE(tray_);
  EXPECT_EQ(currentDir_, "");
  // The text is cut to 15 characters, which with the terminator makes 16 bytes. The next cut label
  // keeps 63 characters in the same way.
  EXPECT_STREQ(b_->szFavAddLabel, "Add this folder");
  EXPECT_STREQ(b_->szFavKnownLabel, "Known");
  EXPECT_EQ(std::string(b_->szTopmostItem), std::string(63, 't'));
  EXPECT_STREQ(b_->szRollupItem, "Roll up");

  // A folder that does not exist at all behaves the same.
  LoadSettings(b_, (dir_ + "/none").c_str(), env_, &tray_, &currentDir_);
  EXPECT_EQ(b_->nMaxRecent, 8);
  LoadSettings(nullptr, dir_.c_str(), env_, &tray_, &currentDir_);  // no block: nothing
}

// Only a file that is not there is a fresh start; one that is there but
// cannot be read must not be taken for one (the caller then never saves over it).
TEST_F(SettingsFileTest, LoadTellsAMissingFileFromAnUnreadableOne) {
  EXPECT_EQ(LoadSettings(b_, dir_.c_str(), env_, &tray_, &currentDir_), SettingsLoad::kNoFile);
  EXPECT_EQ(LoadSettings(b_, (dir_ + "/none").c_str(), env_, &tray_, &currentDir_),
            SettingsLoad::kNoFile);
  WriteCfg("nPixelsLeft = 5\n");
  // The value is checked as well, since the result alone would not show that the text was taken
  // in.
  EXPECT_EQ(LoadSettings(b_, dir_.c_str(), env_, &tray_, &currentDir_), SettingsLoad::kRead);
  EXPECT_EQ(b_->nPixelsLeft, 5);

  // Opened but not readable: a folder in the file's place.
  std::remove(CfgPath().c_str());
  ASSERT_EQ(mkdir(CfgPath().c_str(), 0700), 0);
  EXPECT_EQ(LoadSettings(b_, dir_.c_str(), env_, &tray_, &currentDir_),
            SettingsLoad::kUnreadable);
  EXPECT_EQ(b_->nPixelsLeft, 2);  // the defaults stand in
  rmdir(CfgPath().c_str());

  // Not to be opened at all (root opens anything, so only for others).
  if (geteuid() != 0) {
    WriteCfg("nPixelsLeft = 5\n");
    ASSERT_EQ(chmod(CfgPath().c_str(), 0), 0);
    EXPECT_EQ(LoadSettings(b_, dir_.c_str(), env_, &tray_, &currentDir_),
              SettingsLoad::kUnreadable);
    // Gives the permission back so that the file can be opened again.
    chmod(CfgPath().c_str(), 0600);
  }
  // Without a block nothing is looked at, and the answer is the one for a missing file, although a
  // file or at least its folder may be there.
  EXPECT_EQ(LoadSettings(nullptr, dir_.c_str(), env_, &tray_, &currentDir_), SettingsLoad::kNoFile);
}

TEST_F(SettingsFileTest, KeysWithoutDefaultKeepThePreviousValues) {
  // Each value from here to currentDir_ belongs to a key without a default. The file below names
  // just nMaxRecent, so these have to survive the load.
  b_->nMaxPixelsLeft = 7;
  b_->RecentPath = b_->RecentSort = b_->RecentFromWin = b_->SysTopmost = b_->SysRollup = 1;
  b_->bRecAddNum = b_->bNoXpStyle = 1;
  b_->DetailesView = 0x13;
  b_->wFavKey = 70;
  b_->wFavMod = 2;
  b_->wRecKey = 82;
  b_->wRecMod = 3;
  currentDir_ = "C:\\prev";
  // Keys with a default go back to it.
  b_->nPixelsLeft = 9;
  b_->DisplayButtons = 1;
  b_->ResizeFlags = 0;
  b_->ResizeWidth = b_->ResizeHeight = 200;
  b_->nWantClickDir = 2;
  tray_ = false;
  LoadText("nMaxRecent = 5\n");

  EXPECT_EQ(b_->nMaxRecent, 5);
  EXPECT_EQ(b_->nMaxPixelsLeft, 7);
  // Five flags of 1 add up to 5; one that was reset would make the sum smaller.
  EXPECT_EQ(b_->RecentPath + b_->RecentSort + b_->RecentFromWin + b_->SysTopmost + b_->SysRollup, 5);
  EXPECT_EQ(b_->bRecAddNum + b_->bNoXpStyle, 2);
  EXPECT_EQ(b_->DetailesView, 0x13u);
  EXPECT_EQ(b_->wFavKey, 70);
  EXPECT_EQ(b_->wFavMod, 2);
  EXPECT_EQ(b_->wRecKey, 82);
  EXPECT_EQ(b_->wRecMod, 3);
  EXPECT_EQ(currentDir_, "C:\\prev");
  EXPECT_EQ(b_->nPixelsLeft, 2);
  EXPECT_EQ(b_->DisplayButtons, 0x2fu);
  EXPECT_EQ(b_->ResizeFlags, 1);
  EXPECT_EQ(b_->ResizeWidth, 125);
  EXPECT_EQ(b_->ResizeHeight, 125);
  EXPECT_EQ(b_->nWantClickDir, 1);
  EXPECT_TRUE(tray_);
}

TEST_F(SettingsFileTest, KeyLinesAndTheirValues) {
  using Field = std::function<int64_t(const SharedBlock&)>;
  // The getters widen to int64_t so that signed and unsigned fields share one table:
  // DisplayButtons = -1 is expected as 0xffffffff, whereas ResizeWidth = -3 stays -3.
  Field maxRecent = [](const SharedBlock& b) { return b.nMaxRecent; };
  Field pixels = [](const SharedBlock& b) { return b.nPixelsLeft; };
  // A key counts when it stands at the start of the line, in exact case, followed by a blank, the
  // equals sign and a blank; otherwise the default 8 remains. A number may follow more blanks or a
  // tab and ends at the first character that is no digit. With no digits it is 0, not the default,
  // so "- 4" gives 0. Values beyond 32 bits stop at the limits, while 16-bit fields keep the low
  // bits: 70000 - 65536 = 4464. Flags turn any of the nonzero values tried here into 1.
  struct Case {
    const char* text;
    Field field;
    int64_t expected;
  } cases[] = {
      {"nMaxRecent = 50\n", maxRecent, 32},
      {"nMaxRecent = 0\n", maxRecent, 0},
      {"nMaxRecent = 32\n", maxRecent, 32},
      {"nMaxRecent = -5\n", maxRecent, 0},
      {"nMaxRecent = 65586\n", maxRecent, 32},
      {"nMaxRecent = 99999999999999999999\n", maxRecent, 32},
      {"nMaxRecent=5\n", maxRecent, 8},
      {"nMaxRecent =5\n", maxRecent, 8},
      {"nmaxrecent = 5\n", maxRecent, 8},
      {" nMaxRecent = 5\n", maxRecent, 8},
      {"nMaxRecent = 3\nnMaxRecent = 4\n", maxRecent, 4},
      {"nPixelsLeft =   -12px\n", pixels, -12},
      {"nPixelsLeft = \t+7\n", pixels, 7},
      {"nPixelsLeft = abc\n", pixels, 0},
      {"nPixelsLeft = - 4\n", pixels, 0},
      {"nPixelsLeft = \n", pixels, 0},
      {"nPixelsLeft = 99999999999\n", pixels, INT32_MAX},
      {"nPixelsLeft = -99999999999\n", pixels, INT32_MIN},
      {"nPixelsLeft = -2147483648\n", pixels, INT32_MIN},
      {"nMaxPixelsLeft = 6\n", [](const SharedBlock& b) { return b.nMaxPixelsLeft; }, 6},
      {"DisplayButtons = -1\n", [](const SharedBlock& b) { return b.DisplayButtons; }, 0xffffffff},
      {"DetailesView = 35\n", [](const SharedBlock& b) { return b.DetailesView; }, 35},
      {"RecentPath = 7\n", [](const SharedBlock& b) { return b.RecentPath; }, 1},
      {"RecentSort = -1\n", [](const SharedBlock& b) { return b.RecentSort; }, 1},
      {"RecentFromWin = 1\n", [](const SharedBlock& b) { return b.RecentFromWin; }, 1},
      {"SysTopmost = 2\n", [](const SharedBlock& b) { return b.SysTopmost; }, 1},
      {"SysRollup = 1\n", [](const SharedBlock& b) { return b.SysRollup; }, 1},
      {"bRecAddNum = 1\n", [](const SharedBlock& b) { return b.bRecAddNum; }, 1},
      {"bNoXpStyle = 0\n", [](const SharedBlock& b) { return b.bNoXpStyle; }, 0},
      {"ResizeFlags = 0\n", [](const SharedBlock& b) { return b.ResizeFlags; }, 0},
      {"ResizeHeight = 400\n", [](const SharedBlock& b) { return b.ResizeHeight; }, 400},
      {"ResizeWidth = 70000\n", [](const SharedBlock& b) { return b.ResizeWidth; }, 4464},
      {"ResizeWidth = -3\n", [](const SharedBlock& b) { return b.ResizeWidth; }, -3},
      {"wFavKey = 65537\n", [](const SharedBlock& b) { return b.wFavKey; }, 1},
      {"wFavMod = 6\n", [](const SharedBlock& b) { return b.wFavMod; }, 6},
      {"wRecKey = 82\n", [](const SharedBlock& b) { return b.wRecKey; }, 82},
      {"wRecMod = 9\n", [](const SharedBlock& b) { return b.wRecMod; }, 9},
      {"nWantClickDir = 2\n", [](const SharedBlock& b) { return b.nWantClickDir; }, 2},
  };
  for (const Case& c : cases) {
    // A new block for each row, because keys without a default would otherwise carry over from the
    // row before.
    b_ = NewBlock(&mem_);
    LoadText(c.text);
    EXPECT_EQ(c.field(*b_), c.expected) << c.text;
  }

  LoadText("TrayIcon = 0\nCurrentDir = C:\\Some Folder \n");
  EXPECT_FALSE(tray_);
  // The trailing blank belongs to the folder name and is not trimmed.
  EXPECT_EQ(currentDir_, "C:\\Some Folder ");
  LoadText("TrayIcon = 5\n");
  EXPECT_TRUE(tray_);
}

TEST_F(SettingsFileTest, RecentSectionKeepsAtMostNMaxRecentLines) {
  // With a maximum of 3 the first three lines are kept, the empty one included, and D:\d is
  // dropped. The same marker line opens and closes the section.
  LoadText(
      "nMaxRecent = 3\n--- Recent ---\nC:\\a\\\n\nD:\\c\nD:\\d\n--- Recent ---\n"
      "nPixelsLeft = 4\n");
  ASSERT_EQ(b_->nRecent, 3);
  EXPECT_STREQ(b_->recentDirs[0], "C:\\a\\");
  EXPECT_STREQ(b_->recentDirs[1], "");  // an empty line is an entry too
  EXPECT_STREQ(b_->recentDirs[2], "D:\\c");
  EXPECT_EQ(b_->nPixelsLeft, 4);  // key lines count again after the section

  LoadText("nMaxRecent = 0\n--- Recent ---\nC:\\a\n--- Recent ---\n");
  EXPECT_EQ(b_->nRecent, 0);

  // Without its closing marker the section runs to the end of the file.
  LoadText("--- Recent ---\nC:\\a\nnPixelsLeft = 4\n");
  ASSERT_EQ(b_->nRecent, 2);
  // Inside the open section the key line is just text, so it becomes an entry and nPixelsLeft
  // below stays at its default 2.
  EXPECT_STREQ(b_->recentDirs[1], "nPixelsLeft = 4");
  EXPECT_EQ(b_->nPixelsLeft, 2);

  // A smaller nMaxRecent after the section still bounds the list.
  LoadText("--- Recent ---\na\nb\nc\nd\n--- Recent ---\nnMaxRecent = 2\n");
  EXPECT_EQ(b_->nMaxRecent, 2);
  // Four entries had already been read under the default maximum of 8, so the count has to be
  // brought down once the whole file is known.
  EXPECT_EQ(b_->nRecent, 2);
}

// Hosts change the recent list at any time: the load that keeps the part
// apart never touches the block's list, and the part then gives the block
// what the plain load gives.
TEST_F(SettingsFileTest, RecentPartLeavesTheBlocksListAlone) {
  WriteCfg("nMaxRecent = 3\nnPixelsLeft = 4\n--- Recent ---\nC:\\a\\\nD:\\c\n--- Recent ---\n");
  b_->nMaxRecent = 20;
  b_->nRecent = 2;
  std::strcpy(b_->recentDirs[0], "C:\\host\\");
  std::strcpy(b_->recentDirs[1], "C:\\other\\");
  RecentPart part;
  LoadSettings(b_, dir_.c_str(), env_, &tray_, &currentDir_, &part);
  EXPECT_EQ(b_->nPixelsLeft, 4);
  EXPECT_EQ(b_->nMaxRecent, 20);
  ASSERT_EQ(b_->nRecent, 2);
  EXPECT_STREQ(b_->recentDirs[0], "C:\\host\\");
  EXPECT_STREQ(b_->recentDirs[1], "C:\\other\\");

  PutRecentPart(b_, part);
  std::vector<uint8_t> plainMem;
  SharedBlock* plain = NewBlock(&plainMem);
  Load(plain);
  EXPECT_EQ(b_->nMaxRecent, 3);
  EXPECT_EQ(b_->nMaxRecent, plain->nMaxRecent);
  ASSERT_EQ(b_->nRecent, 2);
  ASSERT_EQ(b_->nRecent, plain->nRecent);
  for (int i = 0; i < 2; ++i) EXPECT_STREQ(b_->recentDirs[i], plain->recentDirs[i]);
  EXPECT_STREQ(b_->recentDirs[1], "D:\\c");

  // A save writes a copied part in place of the block's list.
  RecentPart copied;
  TakeRecentPart(b_, &copied);
  b_->nMaxRecent = 9;
  b_->nRecent = 1;
  std::strcpy(b_->recentDirs[0], "C:\\moved\\");
  ASSERT_TRUE(SaveSettings(b_, dir_.c_str(), PageChecks(), currentDir_, Steps(), &copied));
  std::string text = ReadCfg();
  EXPECT_EQ(text.compare(0, 16, "nMaxRecent = 3\r\n"), 0) << text;
  EXPECT_NE(text.find(CrLf("--- Recent ---\nC:\\a\\\nD:\\c\n--- Recent ---\n")), std::string::npos)
      << text;
}

TEST_F(SettingsFileTest, ExceptionLinesGiveEntries) {
  // Two forms are read. A line starting with two hex digits, such as 21 or 1C, keeps that number.
  // In the old form the first character alone decides (V gives 04, 0 gives 01, h gives 08, the
  // others here 00), the second is skipped and the name starts at the third. Both come out as two
  // digits, a blank and the name in lower case.
  struct Case {
    const char* line;
    const char* entry;
  } cases[] = {
      {"V notepad", "04 notepad"},
      {"0 setup.exe", "01 setup.exe"},
      {"x foo", "00 foo"},
      {"21 winword.exe", "21 winword.exe"},
      {"1C SomeApp", "1c someapp"},
      {"h Wide App", "08 wide app"},
      {"v", "04 "},
      {"", "00 "},
      {"a\xe4" "bc", "00 bc"},  // second character above 127: old form
  };
  std::string text = "--- Exceptions ---\n";
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  LoadText(text + "--- Exceptions ---\n");
  // Stops the test here if an entry is missing, since the loop below compares by index.
  ASSERT_EQ(b_->nExceptions, int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_STREQ(b_->exceptions[i], cases[i].entry) << cases[i].line;

  text = "--- Exceptions ---\n";
  // Six lines more than the table holds. The first 64 win, so index 63 is app63, and the later
  // ones are dropped rather than replacing earlier entries.
  for (int i = 0; i < 70; ++i) text += "01 app" + std::to_string(i) + "\n";
  LoadText(text);
  ASSERT_EQ(b_->nExceptions, 64);
  EXPECT_STREQ(b_->exceptions[63], "01 app63");
}

TEST_F(SettingsFileTest, SaveWritesEveryKeyInOrder) {
  b_->nMaxRecent = 10;
  b_->nPixelsLeft = -3;
  b_->nMaxPixelsLeft = 4;
  b_->DisplayButtons = 0x802f;
  b_->RecentPath = 1;  // the page's check box wins over the block
  b_->DetailesView = 0x21;
  b_->ResizeFlags = 1;
  b_->ResizeHeight = 150;
  b_->ResizeWidth = 175;
  b_->wFavKey = 0xffff;
  b_->wFavMod = 2;
  b_->wRecKey = 82;
  b_->wRecMod = 3;
  b_->bRecAddNum = 1;
  b_->nWantClickDir = 2;
  b_->nRecent = 2;
  std::strcpy(b_->recentDirs[0], "C:\\one\\");
  std::strcpy(b_->recentDirs[1], "\\\\server\\share");
  b_->nExceptions = 1;
  std::strcpy(b_->exceptions[0], "04 notepad");
  currentDir_ = "C:\\start";
  PageChecks checks;
  checks.trayIcon = false;
  checks.recentSort = checks.sysRollup = true;
  ASSERT_TRUE(Save(checks));

  EXPECT_EQ(ReadCfg(),
            CrLf("nMaxRecent = 10\nnPixelsLeft = -3\nnMaxPixelsLeft = 4\nCurrentDir = C:\\start\n"
            "DisplayButtons = 32815\nTrayIcon = 0\nRecentPath = 0\nRecentSort = 1\n"
            "RecentFromWin = 0\nSysTopmost = 0\nSysRollup = 1\nDetailesView = 33\n"
            "ResizeFlags = 1\nResizeHeight = 150\nResizeWidth = 175\nwFavKey = 65535\n"
            "wFavMod = 2\nwRecKey = 82\nwRecMod = 3\nbRecAddNum = 1\nbNoXpStyle = 0\n"
            "nWantClickDir = 2\n"
            "--- Recent ---\nC:\\one\\\n\\\\server\\share\n--- Recent ---\n"
            "--- Exceptions ---\n04 notepad\n--- Exceptions ---\n"));
  EXPECT_TRUE(IsConfigFolder(dir_.c_str()));

  std::vector<uint8_t> mem;
  SharedBlock* loaded = NewBlock(&mem);
  Load(loaded);
  EXPECT_EQ(loaded->DisplayButtons, 0x802fu);
  EXPECT_EQ(loaded->wFavKey, 0xffff);
}

// Everything the save writes comes back; the rest of the block is untouched.
TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameBlock) {
  Load();  // labels and screen fields as the later load sets them
  // Takes the limits of the ranges where it can, so that a value narrowed or read with the wrong
  // sign on the way shows up as a difference.
  b_->nMaxRecent = 32;
  b_->nPixelsLeft = INT32_MIN;
  b_->nMaxPixelsLeft = INT32_MAX;
  b_->DisplayButtons = 0xffffffff;
  b_->RecentPath = b_->RecentFromWin = b_->SysTopmost = 1;
  b_->bRecAddNum = b_->bNoXpStyle = 1;
  b_->DetailesView = 0x80000037;
  b_->ResizeFlags = -1;
  b_->ResizeHeight = -32768;
  b_->ResizeWidth = 32767;
  b_->wFavKey = 0x70;
  b_->wFavMod = 0x0f;
  b_->wRecKey = 0xffff;
  b_->wRecMod = 8;
  b_->nWantClickDir = 0;
  b_->nRecent = 32;
  for (int i = 0; i < 32; ++i) {
    std::string path = "C:\\folder " + std::to_string(i) + "\\";
    // An empty path in the middle must keep its slot, or the entries after it would move up by
    // one.
    if (i == 5) path = "";
    // 3 + 256 = 259 characters, the longest path that fits with its terminator.
    if (i == 31) path = "D:\\" + std::string(256, char('a' + 1));
    std::strcpy(b_->recentDirs[i], path.c_str());
  }
  b_->nExceptions = 64;
  for (int i = 0; i < 64; ++i) {
    std::string entry = (i % 2 ? "3c app " : "01 ") + std::to_string(i);
    // 3 + 260 = 263 characters, which the exception field must also take without a cut.
    if (i == 63) entry = "20 " + std::string(260, 'z');
    std::strcpy(b_->exceptions[i], entry.c_str());
  }
  b_->bSwitchYZ = 1;
  // bSwitchYZ is not among the saved keys; the load sets it from here, so this must agree with the
  // block for the two to compare equal.
  env_.switchYZ = true;
  currentDir_ = "E:\\where I was";
  PageChecks checks;
  checks.trayIcon = false;
  // Repeats the flags set in the block above. The file takes them from checks, so a mismatch would
  // make the loaded block differ.
  checks.recentPath = checks.recentFromWin = checks.sysTopmost = true;
  ASSERT_TRUE(Save(checks));

  std::vector<uint8_t> mem;
  SharedBlock* loaded = NewBlock(&mem);
  // Set to the opposite of the saved value, so that the check at the end proves the load changed
  // it.
  tray_ = true;
  currentDir_.clear();
  Load(loaded);
  EXPECT_EQ(std::memcmp(loaded, b_, kBlockSize), 0);
  // Adds to the memcmp above the position of the first differing byte, which leads to the field
  // concerned.
  for (size_t i = 0; i < kBlockSize; ++i)
    ASSERT_EQ(mem[i], mem_[i]) << "first difference at offset " << i;
  EXPECT_FALSE(tray_);
  EXPECT_EQ(currentDir_, "E:\\where I was");
}

TEST_F(SettingsFileTest, SwitchYZFollowsTheVariable) {
  env_.switchYZ = true;  // set, even to an empty value
  LoadText("nMaxRecent = 8\n");
  EXPECT_EQ(b_->bSwitchYZ, 1);
  // The same file is loaded again, so the change can come from the environment alone and the
  // earlier 1 must not stick.
  env_.switchYZ = false;
  Load();
  EXPECT_EQ(b_->bSwitchYZ, 0);
}

TEST_F(SettingsFileTest, ScreenFields) {
  // For 1024 by 768 the right edge is 1024 and the bottom 768 - 32 = 736. The largest dialog is
  // 1024 * 95 / 100 = 972 wide and 729 - 32 = 697 high, fractions cut. The largest size follows
  // the primary screen: with a virtual width of 2560 it is still 1216, which is 95 percent of
  // 1280.
  struct Case {
    int cx, cy, xv, yv, cxv, cyv;
    int right, bottom, cxMax, cyMax;
  } cases[] = {
      {1024, 768, 0, 0, 1024, 768, 1024, 736, 972, 697},
      {1024, 768, 0, 0, 0, 0, 1024, 736, 972, 697},  // no virtual-screen metrics
      {1280, 1024, -1280, 0, 2560, 1024, 1280, 992, 1216, 940},
      {800, 600, 0, -600, 800, 1200, 800, 568, 760, 538},
  };
  for (const Case& c : cases) {
    env_.cxScreen = c.cx;
    env_.cyScreen = c.cy;
    env_.xVirtual = c.xv;
    env_.yVirtual = c.yv;
    env_.cxVirtual = c.cxv;
    env_.cyVirtual = c.cyv;
    Load();
    EXPECT_EQ(b_->xScreenRight, c.right) << c.cx << "x" << c.cy;
    EXPECT_EQ(b_->yScreenBottom, c.bottom) << c.cx << "x" << c.cy;
    EXPECT_EQ(b_->cxDialogMax, c.cxMax) << c.cx << "x" << c.cy;
    EXPECT_EQ(b_->cyDialogMax, c.cyMax) << c.cx << "x" << c.cy;
  }
}

TEST_F(SettingsFileTest, ConfigFolderNeedsFourKeyLines) {
  // This test is looser than the loader: "nMaxRecent =8" counts here although LoadSettings ignores
  // it, a repeated key counts again, and CRLF line ends do not matter. The blank before the equals
  // sign is needed. The third row has four key lines as well, but with TrayIcon and without
  // CurrentDir it does not qualify.
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"nMaxRecent = 8\nnPixelsLeft = 2\nCurrentDir = \nDisplayButtons = 47\n", true},
      {"nMaxRecent =8\r\nnMaxRecent =9\r\nnPixelsLeft =\r\nCurrentDir =x\r\n", true},
      {"nMaxRecent = 8\nnPixelsLeft = 2\nDisplayButtons = 47\nTrayIcon = 1\n", false},
      {"nMaxRecent= 8\nnPixelsLeft= 2\nCurrentDir= \nDisplayButtons= 47\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    WriteCfg(c.text);
    EXPECT_EQ(IsConfigFolder(dir_.c_str()), c.expected) << c.text;
  }
  std::remove(CfgPath().c_str());
  EXPECT_FALSE(IsConfigFolder(dir_.c_str()));
  EXPECT_FALSE(IsConfigFolder(nullptr));
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFile) {
  const std::string old = "nMaxRecent = 3\n";
  WriteCfg(old);

  // The new file cannot be created.
  SettingsFileSteps refused = Steps();
  refused.writeNew = [](const std::string&, const std::string&) { return false; };
  EXPECT_FALSE(SaveSettings(b_, dir_.c_str(), PageChecks(), "", refused));
  EXPECT_EQ(ReadCfg(), old);

  // The disk fills up halfway through.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved100 = Save();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved100);
  EXPECT_EQ(ReadCfg(), old);
  EXPECT_TRUE(OtherNames().empty()) << "the unfinished file is removed";

  // The replace fails: the finished new file goes.
  SettingsFileSteps stuck = Steps();
  stuck.replace = [](const std::string&, const std::string&, const std::string&) { return false; };
  EXPECT_FALSE(SaveSettings(b_, dir_.c_str(), PageChecks(), "", stuck));
  EXPECT_EQ(ReadCfg(), old);
  EXPECT_TRUE(OtherNames().empty());

  EXPECT_FALSE(SaveSettings(b_, (dir_ + "/missing").c_str(), PageChecks(), "", Steps()));
  EXPECT_FALSE(SaveSettings(nullptr, dir_.c_str(), PageChecks(), "", Steps()));
  EXPECT_EQ(ReadCfg(), old);

  // A file under the old fixed name, left over or another writer's, does
  // not stand in the way and is not taken.
  FILE* f = std::fopen((CfgPath() + ".tmp").c_str(), "wb");
  std::fputs("garbage", f);
  std::fclose(f);
  EXPECT_TRUE(Save());
  EXPECT_NE(ReadCfg(), old);
  std::vector<std::string> left = OtherNames();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], "settings.cfg.tmp");
}

// Every write has a name of its own, made from the writer and a count; a
// name that is taken (a leftover of an earlier process with our id) is
// passed over, and after a few the save gives up.
TEST_F(SettingsFileTest, EveryWriteHasATemporaryOfItsOwn) {
  std::vector<std::string> tried;
  int refusals = 3;
  SettingsFileSteps steps = Steps();
  SettingsFileSteps posix = Steps();
  steps.writer = 4242;
  steps.writeNew = [&](const std::string& path, const std::string& bytes) {
    tried.push_back(path);
    return refusals-- <= 0 && posix.writeNew(path, bytes);
  };
  ASSERT_TRUE(SaveSettings(b_, dir_.c_str(), PageChecks(), "", steps));
  ASSERT_TRUE(SaveSettings(b_, dir_.c_str(), PageChecks(), "", steps));
  ASSERT_EQ(tried.size(), 5u);
  for (size_t i = 0; i < tried.size(); ++i) {
    std::string name = tried[i].substr(dir_.size() + 1);
    unsigned long writer = 0;
    EXPECT_TRUE(IsOwnTempName(name, &writer)) << name;
    EXPECT_EQ(writer, 4242u);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(tried[i], tried[j]);
  }
  EXPECT_TRUE(OtherNames().empty());

  refusals = 100;
  tried.clear();
  EXPECT_FALSE(SaveSettings(b_, dir_.c_str(), PageChecks(), "", steps));
  EXPECT_EQ(tried.size(), 8u);
}

TEST(SettingsTempName, OnlyTheOwnFormCounts) {
  struct Case {
    const char* name;
    bool own;
    unsigned long writer;
  } cases[] = {
      {"settings.cfg.12-1.tmp", true, 12},
      {"settings.cfg.4294967295-77.tmp", true, 4294967295ul},
      {"settings.cfg.4294967296-1.tmp", false, 0},
      {"settings.cfg.tmp", false, 0},
      {"settings.cfg.old", false, 0},
      {"settings.cfg.-1.tmp", false, 0},
      {"settings.cfg.12-.tmp", false, 0},
      {"settings.cfg.12x-1.tmp", false, 0},
      {"settings.cfg.12-1x.tmp", false, 0},
      {"settings.cfg.12-1-3.tmp", false, 0},
      {"settings.cfg.12-1.tmp.txt", false, 0},
      {"other.cfg.12-1.tmp", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    unsigned long writer = 0;
    EXPECT_EQ(IsOwnTempName(c.name, &writer), c.own) << c.name;
    if (c.own) {
      EXPECT_EQ(writer, c.writer) << c.name;
    }
  }
  std::string path = OwnTempPath("/f", 12, 3);
  EXPECT_EQ(path, "/f/settings.cfg.12-3.tmp");
  EXPECT_TRUE(IsOwnTempName(path.substr(3), nullptr));
  EXPECT_EQ(AsidePath("/f"), "/f/settings.cfg.old");
}

TEST_F(SettingsFileTest, LineEndsCrLfLfAndCrLoadAlike) {
  // The empty line between the two folders matters: it must count as one entry with each line end.
  // Were CRLF taken as two ends, extra empty entries would appear and nRecent would not be 3.
  const char* lines[] = {"nPixelsLeft = 5", "--- Recent ---", "C:\\a", "", "C:\\b",
                         "--- Recent ---", "--- Exceptions ---", "V notepad"};
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + end;
    b_ = NewBlock(&mem_);
    LoadText(text);
    EXPECT_EQ(b_->nPixelsLeft, 5);
    ASSERT_EQ(b_->nRecent, 3);
    EXPECT_STREQ(b_->recentDirs[0], "C:\\a");
    EXPECT_STREQ(b_->recentDirs[1], "");
    EXPECT_STREQ(b_->recentDirs[2], "C:\\b");
    ASSERT_EQ(b_->nExceptions, 1);
    EXPECT_STREQ(b_->exceptions[0], "04 notepad");
  }
}

TEST_F(SettingsFileTest, OverlongLinesAreCutAndNeverSpill) {
  std::string filler(10000, 'x');
  // The rest of an overlong line must be dropped, not read as a new line. The key after 279
  // characters of y would otherwise set nMaxRecent to 1, and the one behind the filler in the
  // section would become an entry of its own.
  LoadText("CurrentDir = " + filler + "\n" + std::string(279, 'y') + "nMaxRecent = 1\n" +
           "nPixelsLeft = 5\n--- Recent ---\n" + filler + "nPixelsLeft = 9\nC:\\b\n" +
           "--- Recent ---\n--- Exceptions ---\n01 " + filler + "\nV notepad\n");
  EXPECT_EQ(currentDir_, std::string(259, 'x'));
  EXPECT_EQ(b_->nMaxRecent, 8);
  EXPECT_EQ(b_->nPixelsLeft, 5);
  ASSERT_EQ(b_->nRecent, 2);
  EXPECT_EQ(std::string(b_->recentDirs[0]), std::string(259, 'x'));
  EXPECT_STREQ(b_->recentDirs[1], "C:\\b");
  ASSERT_EQ(b_->nExceptions, 2);
  // Three characters of prefix and 260 of name remain, 263 in all, so exceptions are cut later
  // than paths.
  EXPECT_EQ(std::string(b_->exceptions[0]), "01 " + std::string(260, 'x'));
  EXPECT_STREQ(b_->exceptions[1], "04 notepad");
}

TEST_F(SettingsFileTest, NulBytesEndTheirLine) {
  // The NUL is added to a std::string as a character; inside a plain literal it would end the text
  // right there. What follows it up to the line break is ignored, so nMaxRecent keeps its default
  // 8.
  LoadText(std::string("nPixelsLeft = 7") + '\0' + "nMaxRecent = 1\n--- Recent ---\nC:\\a" + '\0' +
           "junk\nC:\\b\n");
  EXPECT_EQ(b_->nPixelsLeft, 7);
  EXPECT_EQ(b_->nMaxRecent, 8);
  ASSERT_EQ(b_->nRecent, 2);
  EXPECT_STREQ(b_->recentDirs[0], "C:\\a");
  EXPECT_STREQ(b_->recentDirs[1], "C:\\b");
}

TEST_F(SettingsFileTest, BinaryJunkKeepsEveryEntryInItsField) {
  uint32_t seed = 12345;
  // A fixed seed and unsigned arithmetic that wraps give the same bytes on each run, so a failure
  // can be repeated. The shift drops the low 16 bits.
  auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
  const char* pieces[] = {"--- Recent ---", "--- Exceptions ---", "nMaxRecent = ", "\r", "\n",
                          "\r\n"};
  for (int round = 0; round < 30; ++round) {
    std::string text;
    while (text.size() < 20000) {
      // About one step in eight adds a marker, a key or a line end. Purely random bytes would
      // hardly ever open a section, and the limits of the tables would go untested.
      if (next() % 8 == 0) text += pieces[next() % 6];
      else if (next() % 50 == 0) text.push_back('\0');
      else text.push_back(char(next()));
    }
    b_ = NewBlock(&mem_);
    LoadText(text);
    ASSERT_GE(b_->nMaxRecent, 0);
    ASSERT_LE(b_->nMaxRecent, 32);
    ASSERT_GE(b_->nRecent, 0);
    // The count must hold against the final nMaxRecent, even if the junk changed that key after a
    // section.
    ASSERT_LE(b_->nRecent, b_->nMaxRecent);
    ASSERT_GE(b_->nExceptions, 0);
    ASSERT_LE(b_->nExceptions, 64);
    // A terminator within the field itself is what keeps later string reads from running into the
    // next entry.
    for (int i = 0; i < b_->nRecent; ++i)
      ASSERT_NE(std::memchr(b_->recentDirs[i], 0, kDirLen), nullptr);
    for (int i = 0; i < b_->nExceptions; ++i)
      ASSERT_NE(std::memchr(b_->exceptions[i], 0, kExceptionLen), nullptr);
    ASSERT_LT(currentDir_.size(), size_t(kDirLen));
  }
}

// A block written by other processes may hold counts and entries out of
// shape; the file still gets one line per entry.
TEST_F(SettingsFileTest, SaveBoundsAndFlattensEntries) {
  b_->nMaxRecent = 32;
  b_->nRecent = 40;
  std::memset(b_->recentDirs[0], 'a', kDirLen);  // no terminator
  // The entry is cut at the line break. Written whole, it would fill two lines and push the
  // entries after it down by one.
  std::strcpy(b_->recentDirs[1], "C:\\x\nnMaxRecent = 1");
  b_->nExceptions = -4;
  // Written as it is, the second half would stand as a marker line and open the recent section
  // among the keys.
  currentDir_ = "C:\\dir\r\n--- Recent ---";
  ASSERT_TRUE(Save());

  std::vector<uint8_t> mem;
  SharedBlock* loaded = NewBlock(&mem);
  Load(loaded);
  EXPECT_EQ(loaded->nMaxRecent, 32);
  // Of the claimed 40 entries the 32 that exist are saved; the unset ones become empty lines and
  // load as empty entries.
  EXPECT_EQ(loaded->nRecent, 32);
  EXPECT_EQ(std::string(loaded->recentDirs[0]), std::string(259, 'a'));
  EXPECT_STREQ(loaded->recentDirs[1], "C:\\x");
  EXPECT_EQ(loaded->nExceptions, 0);
  // Load wrote this from the file, so it shows what was saved and not the value assigned above.
  EXPECT_EQ(currentDir_, "C:\\dir");
}

}  // namespace

namespace trv {
namespace {

// A load that could not read the file, then a read of it: each setting
// changed since the failed load stays, the others come from the file.
TEST_F(SettingsFileTest, ALateReadKeepsWhatChangedMeanwhile) {
  std::vector<uint8_t> atLoadMem, fileMem;
  SharedBlock* atLoad = NewBlock(&atLoadMem);
  SharedBlock* file = NewBlock(&fileMem);
  Load();  // no file: the defaults, as a failed load leaves them
  std::memcpy(atLoad, b_, kBlockSize);
  WriteCfg("nPixelsLeft = 7\nResizeWidth = 150\nwFavKey = 70\nwFavMod = 2\nwRecKey = 82\n"
           "wRecMod = 3\nDisplayButtons = 0\n--- Exceptions ---\n04 fromfile\n--- Exceptions ---\n");
  bool tray = true;
  std::string dir;
  LoadSettings(file, dir_.c_str(), env_, &tray, &dir);

  b_->nPixelsLeft = 5;  // changed in this run
  b_->wFavMod = 4;      // the modifiers alone: the key goes with them
  b_->nExceptions = 1;
  std::strcpy(b_->exceptions[0], "01 thisrun");
  KeepChangedSettings(b_, *atLoad, *file);
  EXPECT_EQ(b_->nPixelsLeft, 5);
  EXPECT_EQ(b_->ResizeWidth, 150);
  EXPECT_EQ(b_->DisplayButtons, 0u);
  EXPECT_EQ(b_->wFavKey, atLoad->wFavKey);
  EXPECT_EQ(b_->wFavMod, 4);
  EXPECT_EQ(b_->wRecKey, 82);
  EXPECT_EQ(b_->wRecMod, 3);
  ASSERT_EQ(b_->nExceptions, 1);
  EXPECT_STREQ(b_->exceptions[0], "01 thisrun");

  // Nothing changed: the block becomes what the file says.
  std::memcpy(b_, atLoad, kBlockSize);
  KeepChangedSettings(b_, *atLoad, *file);
  EXPECT_EQ(b_->nPixelsLeft, 7);
  ASSERT_EQ(b_->nExceptions, 1);
  EXPECT_STREQ(b_->exceptions[0], "04 fromfile");
}

TEST(KeepChangedRecent, FoldersOfThisRunComeFirstThenTheFilesEachOnce) {
  auto part = [](int maxRecent, std::vector<const char*> dirs) {
    RecentPart p;
    p.nMaxRecent = int16_t(maxRecent);
    p.nRecent = int16_t(dirs.size());
    for (size_t i = 0; i < dirs.size(); ++i) std::strcpy(p.recentDirs[i], dirs[i]);
    return p;
  };
  struct Case {
    const char* what;
    RecentPart live, atLoad, file;
    int maxRecent;
    std::vector<const char*> expected;
  } cases[] = {
      {"nothing used: the file's list", part(8, {}), part(8, {}), part(5, {"C:\\a\\", "C:\\b\\"}), 5,
       {"C:\\a\\", "C:\\b\\"}},
      {"used in this run, first", part(8, {"C:\\new\\", "c:\\A\\"}), part(8, {}),
       part(5, {"C:\\a\\", "C:\\b\\"}), 5, {"C:\\new\\", "c:\\A\\", "C:\\b\\"}},
      {"the file's maximum cuts", part(8, {"C:\\new\\"}), part(8, {}),
       part(2, {"C:\\a\\", "C:\\b\\"}), 2, {"C:\\new\\", "C:\\a\\"}},
      {"a maximum changed in this run stays", part(1, {"C:\\new\\"}), part(8, {}),
       part(5, {"C:\\a\\"}), 1, {"C:\\new\\"}},
      {"what the failed load left is not new", part(8, {"C:\\old\\", "C:\\new\\"}),
       part(8, {"C:\\old\\"}), part(5, {"C:\\a\\"}), 5, {"C:\\new\\", "C:\\a\\"}},
  };
  for (Case& c : cases) {
    KeepChangedRecent(&c.live, c.atLoad, c.file);
    EXPECT_EQ(c.live.nMaxRecent, c.maxRecent) << c.what;
    ASSERT_EQ(c.live.nRecent, int(c.expected.size())) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_STREQ(c.live.recentDirs[i], c.expected[i]) << c.what;
  }
}

}  // namespace
}  // namespace trv
