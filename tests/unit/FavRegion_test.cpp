/*
 * Tests a favourites region: a compiled menu template, two zero bytes, then a table of
 * zero-terminated target paths. The builder appends items one after another while the path table
 * grows beside them, and the finishing step puts the table behind the template. An entry's id is
 * the offset of its path in that table, so ids follow from the order in which entries are added.
 * The tests walk, check and look up such regions, first whole and then with single bytes or
 * offsets spoilt.
 */
#include "FavRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MenuItem.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

// Builds a region the way the control program compiles one: header, items,
// two zero bytes, the table.
class Region {
 public:
  Region() : bytes_(kFavMenuSize, 0), table_(kPathTableFiller) {
    // Version 1 and offset 4 form the extended menu template header. The offset counts from its
    // own end at byte 4, so the first item starts at 4 + 4 = 8, where pos_ begins.
    bytes_[0] = 1;
    bytes_[2] = 4;
    pos_ = 8;
  }
  // The id is taken before the path is appended, so it is the offset where the path will start.
  // With the 10-byte filler, "Docs" gets 10; its 8 characters and terminator move the next id to
  // 19.
  uint32_t Leaf(const char* text, const char* target, bool last = false) {
    uint32_t id = uint32_t(table_.size());
    Add(text, id, false, last);
    table_.append(target);
    table_.push_back('\0');
    return id;
  }
  void Popup(const char* text, bool last = false) { Add(text, uint32_t(table_.size()), true, last); }
  void Fixed(const char* text, uint32_t id, bool last = false) { Add(text, id, false, last); }
  // Call it once, after the last item: each call moves pos_ on by 2. The result is the table's
  // offset, so the template itself ends at that value minus 2.
  int32_t Finish() {
    pos_ += 2;
    std::memcpy(bytes_.data() + pos_, table_.data(), table_.size());
    return int32_t(pos_);
  }
  uint8_t* data() { return bytes_.data(); }
  size_t end() const { return pos_; }

 private:
  void Add(const char* text, uint32_t id, bool popup, bool last) {
    std::vector<uint16_t> wide(kMenuTextUnits, 0);
    // The cast to uint8_t keeps characters above 0x7F from being sign-extended into wrong 16-bit
    // units. Texts must be shorter than kMenuTextUnits, as the loop has no bound of its own.
    for (size_t i = 0; text[i]; ++i) wide[i] = uint8_t(text[i]);
    pos_ += size_t(WriteMenuItem(bytes_.data() + pos_, text, wide.data(), id, popup, last));
  }
  std::vector<uint8_t> bytes_;
  std::string table_;
  size_t pos_;
};

// A small menu: a folder, a submenu with an entry, a separator, the closing
// entry.
struct Sample {
  Region r;
  uint32_t docs, inner, sep;
  int32_t table;
  Sample() {
    docs = r.Leaf("Docs", "C:\\Docs\\");
    r.Popup("Sub");
    inner = r.Leaf("Inner", "C:\\Sub\\Inner\\", true);
    sep = r.Leaf("---", "---");
    r.Fixed("---", 0);
    r.Fixed("Close", kClosing, true);
    table = r.Finish();
  }
  static constexpr uint32_t kClosing = 1;
};

struct Seen {
  std::vector<uint32_t> ids;
  std::vector<int> depths;
};

// Walk callback; ctx must point to a Seen. The two vectors grow together, so the same index
// describes one item in both.
void Record(void* ctx, const TemplateItem& item) {
  static_cast<Seen*>(ctx)->ids.push_back(item.id);
  static_cast<Seen*>(ctx)->depths.push_back(item.depth);
}

}  // namespace

TEST(FavRegion, CompiledRegionWalksAndResolvesEveryTarget) {
  Sample s;
  Seen seen;
  EXPECT_EQ(WalkMenuTemplate(s.r.data(), size_t(s.table) - 2, Record, &seen), size_t(s.table) - 2);
  // The submenu is reported with id 0, although Popup passed the current table size, 19, which is
  // also the id of "Inner".
  EXPECT_EQ(seen.ids, (std::vector<uint32_t>{10, 0, s.inner, s.sep, 0, 1}));
  EXPECT_EQ(seen.depths, (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(CheckFavoritesRegion(s.r.data(), kFavMenuSize, s.table));
  EXPECT_EQ(s.docs, 10u);
  EXPECT_STREQ(FavoriteTarget(s.r.data(), kFavMenuSize, s.table, s.docs), "C:\\Docs\\");
  EXPECT_STREQ(FavoriteTarget(s.r.data(), kFavMenuSize, s.table, s.inner), "C:\\Sub\\Inner\\");
}

TEST(FavRegion, EmptyStoreIsAValidMenu) {
  Region r;
  r.Fixed("---", 0);
  r.Fixed("Close", 1, true);
  int32_t table = r.Finish();
  EXPECT_TRUE(CheckFavoritesRegion(r.data(), kFavMenuSize, table));
}

TEST(FavRegion, NestedLastSubmenusCloseEveryLevel) {
  // Sub > Deeper > Leaf, where both submenu items are the last of their levels.
  Region r;
  r.Leaf("First", "C:\\A\\");
  r.Popup("Sub");
  r.Popup("Deeper", true);
  r.Leaf("Leaf", "C:\\B\\", true);
  r.Fixed("Close", 1, true);
  int32_t table = r.Finish();
  Seen seen;
  EXPECT_NE(WalkMenuTemplate(r.data(), size_t(table) - 2, Record, &seen), 0u);
  // "Leaf" ends level 2, and since "Deeper" was itself the last of level 1, that level ends too.
  // "Close" is therefore back at depth 0.
  EXPECT_EQ(seen.depths, (std::vector<int>{0, 0, 1, 2, 0}));
  EXPECT_TRUE(CheckFavoritesRegion(r.data(), kFavMenuSize, table));
}

// Each case starts from a valid Sample and breaks one thing, either a byte of the region or the
// table offset handed over with it. Items start at byte 8 with the type at +0, the id at +8 and
// the flags at +12. "Close" takes 14 + 6 * 2 = 26 bytes, padded to 28, which is how the last case
// finds its flags from the table offset.
TEST(FavRegion, JunkRegionsAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Sample&);
  } cases[] = {
      {"zeroed region", [](Sample& s) { std::memset(s.r.data(), 0, kFavMenuSize); }},
      {"wrong version", [](Sample& s) { s.r.data()[0] = 2; }},
      {"misaligned first item", [](Sample& s) { s.r.data()[2] = 5; }},
      {"filler spoilt", [](Sample& s) { s.r.data()[s.table + 3] = 'x'; }},
      {"table offset one short", [](Sample& s) { s.table -= 1; }},
      {"table offset into the template", [](Sample& s) { s.table = 40; }},
      {"negative table offset", [](Sample& s) { s.table = -8; }},
      {"table offset past the region", [](Sample& s) { s.table = kFavMenuSize - 4; }},
      {"owner-drawn item", [](Sample& s) { s.r.data()[8 + 1] = 0x01; }},  // type 0x100
      {"unknown item flag", [](Sample& s) { s.r.data()[8 + 12] = 0x10; }},
      {"id past the region", [](Sample& s) { s.r.data()[8 + 10] = 0x7f; }},
      {"last flag of the top level lost", [](Sample& s) { s.r.data()[s.table - 2 - 28 + 12] = 0; }},  // "Close" is 28 bytes
  };
  for (const Case& c : cases) {
    Sample s;
    c.spoil(s);
    EXPECT_FALSE(CheckFavoritesRegion(s.r.data(), kFavMenuSize, s.table)) << c.what;
  }
}

TEST(FavRegion, UnterminatedTextNeverReadsPastTheEnd) {
  Region r;
  r.Fixed("Close", 1, true);
  size_t end = r.end();
  // Cut the template inside the text: the terminator lies past the end.
  EXPECT_EQ(WalkMenuTemplate(r.data(), end - 6, nullptr, nullptr), 0u);
  EXPECT_EQ(WalkMenuTemplate(r.data(), 7, nullptr, nullptr), 0u);
  EXPECT_EQ(WalkMenuTemplate(nullptr, 100, nullptr, nullptr), 0u);
}

TEST(FavRegion, NestingBeyondTheLimitIsRefused) {
  Region deep;
  // The submenus fill depths 0 to kMaxMenuDepth - 1, which puts "Close" at depth kMaxMenuDepth.
  // Every item is the last of its level, so depth is the only thing out of order.
  for (int i = 0; i < kMaxMenuDepth; ++i) deep.Popup("S", true);
  deep.Fixed("Close", 1, true);
  int32_t table = deep.Finish();
  EXPECT_FALSE(CheckFavoritesRegion(deep.data(), kFavMenuSize, table));
}

TEST(FavRegion, TargetLookupStaysInsideTheTable) {
  Sample s;
  uint8_t* r = s.r.data();
  // Offset 9 still lies in the 10-byte filler, so it cannot be a path. The largest id would wrap
  // round to just before the table if added in 32 bits.
  EXPECT_EQ(FavoriteTarget(r, kFavMenuSize, s.table, 9), nullptr);
  EXPECT_EQ(FavoriteTarget(r, kFavMenuSize, s.table, kFavMenuSize), nullptr);
  EXPECT_EQ(FavoriteTarget(r, kFavMenuSize, s.table, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(FavoriteTarget(r, kFavMenuSize, -1, 10), nullptr);
  // A string running into the region's end has no terminator inside it.
  std::memset(r + kFavMenuSize - 20, 'x', 20);
  EXPECT_EQ(FavoriteTarget(r, kFavMenuSize, s.table, uint32_t(kFavMenuSize - 20 - s.table)), nullptr);
  // 279 characters (the longest text favourite) fit, 280 do not.
  size_t at = size_t(s.table) + 1000;
  std::memset(r + at, 'p', 280);
  r[at + 280] = 0;
  // Offset 1000 sees all 280 characters, while 1001 skips one and sees 279. No menu item carries
  // the id 1001, so the lookup goes by the table alone.
  EXPECT_EQ(FavoriteTarget(r, kFavMenuSize, s.table, 1000), nullptr);
  EXPECT_NE(FavoriteTarget(r, kFavMenuSize, s.table, 1001), nullptr);
}
