/*
 * Tests the naming scheme that keeps favourites as files: labels are escaped into file names, and
 * the order is held in a two-digit hex suffix or, for shortcuts, in the description. Further tests
 * cover the names used during an edit, the adoption of folders without a number, and the reading
 * of text targets. Renumbering is checked by replaying the planned renames on a map that stands in
 * for the directory, so that a step in the wrong order shows up as a name clash.
 */
#include "FavNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace trv;

// Colon, percent, both slashes, '?', '*' and the double quote are escaped, while angle brackets
// and the bar pass unchanged. The percent sign has to be escaped as well, or a label such as
// "a%3Ab" would decode to something else.
TEST(FavNames, EncodeAndDecode) {
  struct Case {
    const char* label;
    const char* stem;
  } cases[] = {
      {"a:b", "a%3Ab"},
      {"100%", "100%25"},
      {"C:\\Work/x", "C%3A%5CWork%2Fx"},
      {"what?*\"", "what%3F%2A%22"},
      {"plain <name> | ok", "plain <name> | ok"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeItemName(c.label), c.stem) << c.label;
    EXPECT_EQ(DecodeItemName(c.stem), c.label) << c.stem;
  }
  // Decoding takes any two hex digits, in either case; other percent signs stay.
  EXPECT_EQ(DecodeItemName("a%3ab%41"), "a:bA");
  EXPECT_EQ(DecodeItemName("50%off %4"), "50%off %4");
  EXPECT_EQ(DecodeItemName("%"), "%");
  // Left undecoded, since a zero byte would end the name early wherever it is used as a C string.
  EXPECT_EQ(DecodeItemName("a%00b"), "a%00b");
}

// Text items, submenus and separators carry their number as two lower-case hex digits. Folders and
// files become shortcuts, whose names leave the number out.
TEST(FavNames, ItemFileNamesByKind) {
  EXPECT_EQ(ItemFileName("Projects: 2007", FAV_TEXT, 3), "Projects%3A 2007.QZ03");
  EXPECT_EQ(ItemFileName("Work", FAV_SUBMENU, 1), "Work.QZ01");
  EXPECT_EQ(ItemFileName("---", FAV_SEPARATOR, 255), "---.QZff");
  EXPECT_EQ(ItemFileName("Docs", FAV_FOLDER, 7), "Docs.lnk");
  EXPECT_EQ(ItemFileName("a/b", FAV_FILE, 0), "a%2Fb.lnk");
}

// The pattern is wider than the parser. As in a Windows file search, a trailing '?' may match
// nothing and case is ignored, so "x.QZ" and "x.qz05" are found although neither is a numbered
// name. Code that lists by pattern therefore still has to parse each result.
TEST(FavNames, NumberedNames) {
  struct Case {
    const char* name;
    bool numbered;
    const char* stem;
    int number;
    bool pattern;  // found by "*.QZ??"
  } cases[] = {
      {"Work.QZ01", true, "Work", 1, true},
      {"x.QZff", true, "x", 255, true},
      {"x.QZAb", true, "x", 0xab, true},
      {".QZ00", true, "", 0, true},
      {"a.b.QZ10", true, "a.b", 16, true},
      {"x.QZ1", false, "", 0, true},
      {"x.QZ", false, "", 0, true},
      {"x.QZzz", false, "", 0, true},
      {"x.qz05", false, "", 0, true},
      {"QZ05", false, "", 0, false},
      {"x.QZ123", false, "", 0, false},
      {"settings.cfg", false, "", 0, false},
      {"Docs.lnk", false, "", 0, false},
  };
  for (const Case& c : cases) {
    // Start values that no case expects, so a parser that returns true without setting both
    // outputs is noticed, even for ".QZ00" with its empty stem.
    std::string stem = "?";
    int number = -1;
    EXPECT_EQ(ParseNumberedName(c.name, &stem, &number), c.numbered) << c.name;
    if (c.numbered) {
      EXPECT_EQ(stem, c.stem) << c.name;
      EXPECT_EQ(number, c.number) << c.name;
    }
    EXPECT_EQ(MatchesNumberedPattern(c.name), c.pattern) << c.name;
  }
}

// The extension is compared without regard to case, and the stem may be empty.
TEST(FavNames, ShortcutNames) {
  std::string stem;
  EXPECT_TRUE(ParseShortcutName("Docs.lnk", &stem));
  EXPECT_EQ(stem, "Docs");
  EXPECT_TRUE(ParseShortcutName("Up.LNK", &stem));
  EXPECT_EQ(stem, "Up");
  EXPECT_TRUE(ParseShortcutName(".lnk", &stem));
  EXPECT_EQ(stem, "");
  EXPECT_FALSE(ParseShortcutName("Docs.lnkx", &stem));
  EXPECT_FALSE(ParseShortcutName("lnk", &stem));
}

// What an interrupted edit leaves must be found again, and must never look
// like a favourite to the reload.
TEST(FavNames, EditNamesAreFoundAgainAndAreNoFavourites) {
  // The number is always padded to eight lower-case hex digits; the parsers below insist on that
  // length.
  EXPECT_EQ(EditTempName(0x1a2b), "~trvedit-00001a2b.new");
  EXPECT_EQ(EditBackupName("Docs.lnk", 0xffffffffu), "Docs.lnk.~trvedit-ffffffff");
  // The last name already ends like a backup. Only the outermost suffix may come off, or the wrong
  // file name would be restored.
  for (const std::string& kept : {std::string("Docs.lnk"), std::string("a%3Ab.QZ03"),
                                  std::string("x.~trvedit-00000001")}) {
    std::string backup = EditBackupName(kept, 7), fileName;
    EXPECT_TRUE(ParseEditBackupName(backup, &fileName)) << backup;
    EXPECT_EQ(fileName, kept);
    EXPECT_FALSE(IsEditTempName(backup));
  }
  // A backup adds its suffix after the original extension, so "Docs.lnk" no longer ends in ".lnk"
  // and "Notes.QZ03" no longer fits the pattern.
  for (const std::string& name : {EditTempName(7), EditBackupName("Docs.lnk", 7),
                                  EditBackupName("Notes.QZ03", 7)}) {
    EXPECT_FALSE(ParseShortcutName(name, nullptr)) << name;
    EXPECT_FALSE(MatchesNumberedPattern(name)) << name;
  }
  EXPECT_TRUE(IsEditTempName(EditTempName(0)));
  // Names made by the user that only look alike are neither.
  for (const char* name : {"~trvedit.new", "~trvedit.old", "~trvedit-0001a2b.new",
                           "~trvedit-00001a2g.new", "~trvedit-00001a2b.new.txt",
                           "Docs.lnk.~trvedit-0000001", "Docs.lnk~trvedit-00000001",
                           ".~trvedit-00000001", "Docs.lnk.~trvedit-00000001x"}) {
    EXPECT_FALSE(IsEditTempName(name)) << name;
    EXPECT_FALSE(ParseEditBackupName(name, nullptr)) << name;
  }
}

// The text after the last dot gives way to the number ff, so "my.photos.2" becomes
// "my.photos.QZff". The second argument counts the attempts: 0 adds nothing and 1 adds " 1", for
// when the first name is taken. A percent sign in the old name is escaped, so that decoding shows
// the name the user gave.
TEST(FavNames, UnnumberedFolders) {
  struct Case {
    const char* name;
    bool unnumbered;
    const char* first;
    const char* second;
  } cases[] = {
      {"Music", true, "Music.QZff", "Music 1.QZff"},
      {"a.old", true, "a.QZff", "a 1.QZff"},
      {"x.qz05", true, "x.QZff", "x 1.QZff"},
      {"my.photos.2", true, "my.photos.QZff", "my.photos 1.QZff"},
      {"ab", true, "ab.QZff", "ab 1.QZff"},
      {".a", true, ".QZff", " 1.QZff"},
      {"50%off", true, "50%25off.QZff", "50%25off 1.QZff"},
      {"Work.QZ01", false, "", ""},
      {"Odd.QZzz", false, "", ""},  // shaped like a number: left alone, not shown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUnnumberedFolder(c.name), c.unnumbered) << c.name;
    if (!c.unnumbered) continue;
    EXPECT_EQ(NumberedFolderName(c.name, 0), c.first) << c.name;
    EXPECT_EQ(NumberedFolderName(c.name, 1), c.second) << c.name;
  }
}

// Only a decimal number after the expected prefix counts; everything else, a null pointer
// included, gives 0. Huge values stop at 999999 instead of overflowing.
TEST(FavNames, OrderFromDescription) {
  EXPECT_EQ(OrderFromDescription("ObranticVM 7"), 7);
  EXPECT_EQ(OrderFromDescription("ObranticVM 12abc"), 12);
  EXPECT_EQ(OrderFromDescription("ObranticVM x"), 0);
  EXPECT_EQ(OrderFromDescription("ObranticVM"), 0);
  EXPECT_EQ(OrderFromDescription("Shortcut to Docs"), 0);
  EXPECT_EQ(OrderFromDescription(""), 0);
  EXPECT_EQ(OrderFromDescription(nullptr), 0);
  EXPECT_EQ(OrderFromDescription("ObranticVM 99999999999999999999"), 999999);
}

// The target ends at the first line break or zero byte. A trailing tab or carriage return is
// dropped too, but a trailing space is kept. A null target in the table marks the case that is
// compared with the length limit instead.
TEST(FavNames, TextFavoriteTarget) {
  struct Case {
    std::string bytes;
    const char* target;
  } cases[] = {
      {"C:\\Projects\\\r\n", "C:\\Projects\\"},
      {"C:\\a\nsecond line", "C:\\a"},
      {"\"C:\\p.exe\" -x 100%", "\"C:\\p.exe\" -x 100%"},
      {"tail \t\r\r", "tail "},
      {"", ""},
      {std::string("ab\0cd", 5), "ab"},
      {std::string(400, 'x'), nullptr},  // cut at 279 characters
  };
  for (const Case& c : cases) {
    // The length is passed separately, so the bytes need no terminator and may contain a zero.
    std::string got = TextFavoriteTarget(c.bytes.data(), c.bytes.size());
    if (c.target) {
      EXPECT_EQ(got, c.target);
    } else {
      EXPECT_EQ(got, std::string(kTextTargetMax, 'x'));
    }
  }
}

// The sequence starts after the base and wraps at 255: base 240 gives 241 to 255 at indexes 0 to
// 14, then 0.
TEST(FavNames, ProvisionalNumbersFindEveryFreeName) {
  std::vector<int> from240 = ProvisionalNumbers(kProvisionalBaseAtEnd);
  ASSERT_EQ(from240.size(), 256u);
  EXPECT_EQ(from240.front(), 241);
  EXPECT_EQ(from240[14], 255);
  EXPECT_EQ(from240[15], 0);  // then the low numbers, so an ff item does not block
  std::vector<int> afterFF = ProvisionalNumbers(255);
  EXPECT_EQ(afterFF.front(), 0);
  std::sort(afterFF.begin(), afterFF.end());
  // All 256 values are distinct, so any free number is reached sooner or later.
  EXPECT_EQ(std::unique(afterFF.begin(), afterFF.end()) - afterFF.begin(), 256);
}

namespace {

// Carries out a plan on a set of file names and checks that no rename ever
// hits a name that exists.
std::map<std::string, int> Apply(const std::vector<RenumberEntry>& level,
                                 const std::vector<RenameStep>& steps) {
  std::map<std::string, int> disk;  // lower-case name -> entry
  // Windows file names ignore case, so "Docs" and "docs" with the same number would be one file.
  auto key = [](std::string stem, int n) {
    for (char& c : stem) c = char(tolower(c));
    return stem + NumberSuffix(n);
  };
  for (size_t i = 0; i < level.size(); ++i)
    if (!IsShortcutKind(level[i].kind)) disk[key(level[i].stem, level[i].number)] = int(i);
  for (const RenameStep& s : steps) {
    std::string from = key(level[s.entry].stem, s.from), to = key(level[s.entry].stem, s.to);
    // Both checks look at the state left by the earlier steps: the source must exist by now and
    // the target must already be free.
    EXPECT_EQ(disk.count(from), 1u) << from;
    EXPECT_EQ(disk.count(to), 0u) << to;
    disk.erase(from);
    disk[to] = int(s.entry);
  }
  return disk;
}

}  // namespace

// An entry's final number is its index in the level, and a shortcut uses up an index without being
// renamed. Swapping two separators takes three steps because their stems are equal: one goes to a
// spare number, the other takes its place, then the first moves in. The step counts are lower
// bounds, so a plan may use more.
TEST(FavNames, PlanRenumber) {
  struct Case {
    const char* what;
    std::vector<RenumberEntry> level;
    size_t minSteps;
  } cases[] = {
      {"in order", {{"a", FAV_TEXT, 0}, {"b", FAV_SUBMENU, 1}}, 0},
      {"a gap closes", {{"a", FAV_TEXT, 0}, {"b", FAV_TEXT, 5}, {"c", FAV_FOLDER, 9}}, 1},
      {"new item in the middle",
       {{"a", FAV_TEXT, 0}, {"n", FAV_SEPARATOR, 241}, {"b", FAV_TEXT, 1}}, 2},
      {"two separators swapped", {{"---", FAV_SEPARATOR, 1}, {"---", FAV_SEPARATOR, 0}}, 3},
      {"a chain of equal stems",
       {{"x", FAV_TEXT, 1}, {"x", FAV_TEXT, 2}, {"x", FAV_TEXT, 3}, {"x", FAV_TEXT, 0}}, 4},
      {"stems differing in case", {{"Docs", FAV_TEXT, 1}, {"docs", FAV_SUBMENU, 0}}, 3},
  };
  for (const Case& c : cases) {
    std::vector<RenameStep> steps;
    ASSERT_TRUE(PlanRenumber(c.level, &steps)) << c.what;
    EXPECT_GE(steps.size(), c.minSteps) << c.what;
    std::map<std::string, int> disk = Apply(c.level, steps);
    for (size_t i = 0; i < c.level.size(); ++i) {
      if (IsShortcutKind(c.level[i].kind)) continue;
      std::string stem = c.level[i].stem;
      for (char& ch : stem) ch = char(tolower(ch));
      EXPECT_EQ(disk[stem + NumberSuffix(int(i))], int(i)) << c.what << " entry " << i;
    }
  }
}

TEST(FavNames, PlanRenumberRefusesOverfullLevels) {
  std::vector<RenumberEntry> level;
  // Two hex digits number at most 256 positions, so 257 entries cannot be planned even though
  // their stems all differ.
  for (int i = 0; i < 257; ++i) level.push_back({"s" + std::to_string(i), FAV_TEXT, i % 256});
  std::vector<RenameStep> steps;
  EXPECT_FALSE(PlanRenumber(level, &steps));
  EXPECT_TRUE(steps.empty());

  // 256 separators in reverse order: no number is left to park one on.
  level.clear();
  // Each separator's target is held by another one with the same stem, so no first rename is
  // possible.
  for (int i = 0; i < 256; ++i) level.push_back({"---", FAV_SEPARATOR, 255 - i});
  EXPECT_FALSE(PlanRenumber(level, &steps));
  EXPECT_TRUE(steps.empty());
}

// Names in the user's language: what the code page holds passes, what it
// could not represent arrives as '?' and leads nowhere.
TEST(FavNames, LostCharacters) {
  // Windows does not allow '?' in a file name, so one inside a path means a character was lost in
  // conversion. With a quoted program only the part between the quotes is judged, and the '?' of
  // the long-path prefix is not counted.
  struct {
    const char* target;
    bool lost;
  } cases[] = {
      {"C:\\Caf\xE9\\", false},                      // Windows-1252 letters
      {"C:\\\xDC" "bersicht", false},
      {"C:\\S\xF8ren's files\\", false},
      {"C:\\??????\\", true},                        // a Cyrillic name through the code page
      {"C:\\Projekt ?\\Notes.txt", true},
      {"\"C:\\Tools\\run.exe\" /find ?x", false},     // a parameter may hold '?'
      {"\"C:\\T??ls\\run.exe\" /q", true},
      {"\"C:\\T??ls\\run.exe", true},                // no closing quote: all of it is the program
      {"\\\\?\\C:\\Long\\Way", false},               // the long-path prefix
      {"\\\\?\\C:\\L?ng", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasLostCharacters(c.target), c.lost) << c.target;
}
