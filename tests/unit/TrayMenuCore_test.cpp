/*
 * Checks the logic of the tray menu without a window: choosing a run of free command ids for the
 * recent entries, limiting their number, and telling from a chosen id what it stands for. The last
 * step takes the base and the count as arguments, so an id is decoded rightly only with the values
 * the menu was built with. Further tests cover reading paths from a bounded memory region and
 * splitting a target into file and parameters.
 */
#include "TrayMenuCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace trv;

TEST(TrayMenuCore, RecentIdsAvoidEveryFavouriteId) {
  // A usual menu: a few favourites, the fixed commands.
  EXPECT_EQ(ChooseRecentIdBase({0, 1, 10, 25, 60}, 8), kRecentIdPreferred);
  // A favourite id inside the preferred run: the highest free run instead.
  EXPECT_EQ(ChooseRecentIdBase({10, 0xFF05}, 8), 0x10000u - 8);
  // Above 0xFFFB just four ids are free, so the run of 8 ends right below it, at 0xFFF3 to 0xFFFA.
  EXPECT_EQ(ChooseRecentIdBase({0xFF00, 0xFFFB}, 8), 0xFFFBu - 8);
  EXPECT_EQ(ChooseRecentIdBase({0xFF00, 0xFFF0, 0xFFFF}, 32), 0xFFF0u - 32);
  std::vector<uint32_t> top;  // no run of 32 above the preferred id
  // A step of 20 leaves 19 free ids between neighbours, too few for 32.
  for (uint32_t id = 0xFF00; id <= 0xFFFF; id += 20) top.push_back(id);
  EXPECT_EQ(ChooseRecentIdBase(top, 32), 0xFF00u - 32);
  // A dense table: the only gap wide enough is low down.
  std::vector<uint32_t> dense;
  // A step of 8 leaves runs of 7; the ids below 200 are still free, which gives 168 to 199.
  for (uint32_t id = 200; id <= 0xFFFF; id += 8) dense.push_back(id);
  dense.push_back(0xFFFF);
  EXPECT_EQ(ChooseRecentIdBase(dense, 32), 200u - 32);
  for (uint32_t id = 10; id < 200; id += 8) dense.push_back(id);
  EXPECT_EQ(ChooseRecentIdBase(dense, 32), 0u) << "no run of 32 free ids above 9";
  EXPECT_EQ(ChooseRecentIdBase(dense, 7), 0xFFF8u - 7) << "runs of 7 remain between them";
  // Out-of-range counts and ids beyond 16 bits.
  EXPECT_EQ(ChooseRecentIdBase({}, 0), 0u);
  EXPECT_EQ(ChooseRecentIdBase({}, 33), 0u);
  // An id above 0xFFFF blocks nothing, and the run may end at 0xFFFF itself.
  EXPECT_EQ(ChooseRecentIdBase({0xFF00, 0x12345}, 4), 0x10000u - 4);
}

TEST(TrayMenuCore, RecentEntryCountStaysWithinTheList) {
  struct {
    int nRecent, nMaxRecent, count;
  } cases[] = {{5, 8, 5}, {8, 3, 3}, {-4, 8, 0}, {40, 50, 32}, {40, -1, 0}, {0, 8, 0}};
  // Negative numbers count as 0, and 32 is the ceiling even when both the list and the setting are
  // larger.
  for (const auto& c : cases)
    EXPECT_EQ(RecentEntryCount(c.nRecent, c.nMaxRecent), c.count) << c.nRecent << "/" << c.nMaxRecent;
}

TEST(TrayMenuCore, ClassifyTellsRecentFromFavourites) {
  const uint32_t base = 0xFF00;
  struct {
    uint32_t id;
    int recentCount;
    TrayCommand::Kind kind;
    // The index from the base for a recent entry, the id itself for a fixed command or a
    // favourite, 0 for none.
    uint32_t value;
  } cases[] = {
      {0, 3, TrayCommand::kNone, 0},
      {1, 3, TrayCommand::kFixed, 1},
      {9, 3, TrayCommand::kFixed, 9},
      {10, 3, TrayCommand::kFavorite, 10},
      {10000, 3, TrayCommand::kFavorite, 10000},  // where the plain 10000 + i ids would clash
      {base, 3, TrayCommand::kRecent, 0},
      {base + 2, 3, TrayCommand::kRecent, 2},
      {base + 3, 3, TrayCommand::kFavorite, base + 3},  // at nRecent: never a recent entry
      {base, 0, TrayCommand::kFavorite, base},
      {0x10000, 3, TrayCommand::kNone, 0},
  };
  for (const auto& c : cases) {
    TrayCommand got = ClassifyTrayCommand(c.id, base, c.recentCount);
    EXPECT_EQ(got.kind, c.kind) << c.id;
    EXPECT_EQ(got.value, c.value) << c.id;
  }
}

TEST(TrayMenuCore, PathTableReadsStayInTheRegion) {
  uint8_t region[64] = {};
  const int32_t table = 20;
  // Counted from the table, the path starts at 10, its terminator is at 18 and "ab" starts at 19.
  // The zeroed region supplies the terminator of "ab".
  std::memcpy(region + table, "0123456789C:\\Work\\\0ab", 21);
  std::string out;
  EXPECT_TRUE(ReadPathTableString(region, sizeof region, table, 10, &out));
  EXPECT_EQ(out, "C:\\Work\\");
  EXPECT_TRUE(ReadPathTableString(region, sizeof region, table, 19, &out));
  EXPECT_EQ(out, "ab");
  EXPECT_FALSE(ReadPathTableString(region, sizeof region, table, 9, &out)) << "the filler";
  EXPECT_FALSE(ReadPathTableString(region, sizeof region, table, 30, &out)) << "empty string";
  // 20 + 44 is 64, the first offset after the region.
  EXPECT_FALSE(ReadPathTableString(region, sizeof region, table, 44, &out)) << "past the region";
  EXPECT_FALSE(ReadPathTableString(region, sizeof region, -1, 10, &out));
  EXPECT_FALSE(ReadPathTableString(region, sizeof region, 64, 10, &out));
  std::memset(region + 50, 'x', 14);  // runs to the region's end without a terminator
  EXPECT_FALSE(ReadPathTableString(region, sizeof region, table, 30, &out));

  std::vector<uint8_t> big(1000, 'y');
  big[10 + 300] = 0;  // a 300-character string
  EXPECT_FALSE(ReadPathTableString(big.data(), big.size(), 0, 10, &out));
  // The terminator now sits at 289, 279 characters after offset 10. The 300 characters before were
  // refused although they ended inside the buffer.
  big[10 + 279] = 0;  // the longest text favourite
  EXPECT_TRUE(ReadPathTableString(big.data(), big.size(), 0, 10, &out));
  EXPECT_EQ(out.size(), 279u);
}

TEST(TrayMenuCore, ShellTargets) {
  struct {
    const char* target;
    const char* file;
    const char* parameters;
    bool folder;
  } cases[] = {
      {"C:\\Work\\", "C:\\Work\\", "", true},
      {"C:\\Tools\\edit.exe", "C:\\Tools\\edit.exe", "", false},
      {"\"C:\\Program Files\\ed.exe\" -n notes.txt", "C:\\Program Files\\ed.exe", "-n notes.txt",
       false},
      {"\"C:\\Program Files\\ed.exe\"", "C:\\Program Files\\ed.exe", "", false},
      {"\"C:\\Program Files\\ed.exe\" ", "C:\\Program Files\\ed.exe", "", false},
      {"\"unclosed quote", "\"unclosed quote", "", false},
      {"\"", "\"", "", false},
      {"\"C:\\quoted folder\\\"", "C:\\quoted folder\\", "", false},
      {"http://example.org/", "http://example.org/", "", false},
  };
  // An opening quote without a partner leaves the whole text as the file, and a quoted path is no
  // folder even with a trailing backslash.
  for (const auto& c : cases) {
    ShellCommand t = ParseShellTarget(c.target);
    EXPECT_EQ(t.file, c.file) << c.target;
    EXPECT_EQ(t.parameters, c.parameters) << c.target;
    EXPECT_EQ(t.folder, c.folder) << c.target;
  }
}
