/*
 * Compiles small menu trees with CompileMenu and reads the binary template back with a parser of
 * its own, so that structure, ids and texts can be compared. Compile supplies a guarded region,
 * runs the compiler and parses the outcome into Item trees. The region holds the template first
 * and the path table directly behind it, and a leaf's id is the offset of its string in that
 * table. The overflow tests then limit the ids or the region and check that what remains is still
 * a complete menu.
 */
#include "MenuCompiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FavNames.h"
#include "MenuItem.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

// The hook library's export widens ANSI first; plain ASCII widens byte by byte.
int TestWriter(uint8_t* dest, const char* text, uint32_t id, int isPopup, int isLast) {
  std::vector<uint16_t> wide(kMenuTextUnits, 0);
  // Stops one unit short of the buffer, so the text always keeps a terminator. The cast to uint8_t
  // prevents sign extension of bytes above 0x7F.
  for (size_t i = 0; text[i] && i < wide.size() - 1; ++i) wide[i] = uint8_t(text[i]);
  return WriteMenuItem(dest, text, wide.data(), id, isPopup != 0, isLast != 0);
}

MenuEntry Leaf(const std::string& label, const std::string& target) {
  return MenuEntry{label, target, {}};
}
// A submenu carries no target. The tests also use this with an empty label for the root, whose
// children become the top level.
MenuEntry Sub(const std::string& label, std::vector<MenuEntry> children) {
  return MenuEntry{label, "", std::move(children)};
}

// One item read back from the template.
struct Item {
  uint32_t type = 0, state = 0, id = 0;
  std::string text;
  std::vector<Item> children;
};

// The top byte is widened before the shift, as shifting it as an int could run into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Parses one level the way the menu loader does; false on any inconsistency.
bool ParseLevel(const uint8_t* t, size_t end, size_t* pos, std::vector<Item>* out) {
  for (;;) {
    // 16 bytes are the shortest possible item: three 4-byte fields, the 2-byte flags and an empty
    // text's terminator.
    if (*pos + 16 > end) return false;
    Item item;
    item.type = U32(t + *pos);
    item.state = U32(t + *pos + 4);
    item.id = U32(t + *pos + 8);
    uint16_t flags = U16(t + *pos + 12);
    size_t p = *pos + 14;
    // Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII labels used here.
    for (; p + 1 < end && U16(t + p); p += 2) item.text += char(t[p]);
    p += 2;
    // Items start at multiples of four and p is even here, so the remainder is 0 or 2 and one
    // skipped unit restores the alignment.
    if (p % 4) p += 2;
    // Flag 0x01 marks a submenu. It has four more bytes before its first child, and the recursive
    // call leaves *pos behind its last descendant.
    if (flags & 0x01) {
      p += 4;
      *pos = p;
      if (!ParseLevel(t, end, pos, &item.children)) return false;
    } else {
      *pos = p;
    }
    out->push_back(item);
    // Flag 0x80 marks the last item of a level and is the only way to end it successfully. If it
    // is missing, parsing runs on until the bounds check fails.
    if (flags & 0x80) return true;
  }
}

// Keeps the region together with everything read from it. The region is kGuard bytes longer than
// the size the compiler was told.
struct Compiled {
  std::vector<uint8_t> region;
  CompileResult result;
  PathTable table;
  std::vector<Item> items;
  bool parsed = false;

  // The path table string of an id.
  std::string At(uint32_t id) const {
    // Strings are found from the end of the template, so an id means nothing without
    // templateLength.
    return reinterpret_cast<const char*>(region.data() + result.templateLength + id);
  }
};

constexpr size_t kGuard = 64;

Compiled Compile(const MenuEntry& root, size_t size = kFavMenuSize,
                 const MenuTexts& texts = MenuTexts{"Organise favourites...", "(more left out)"}) {
  Compiled c;
  c.region.assign(size + kGuard, 0xEE);
  c.result = CompileMenu(root, texts, TestWriter, c.region.data(), size, &c.table);
  for (size_t i = size; i < size + kGuard; ++i) EXPECT_EQ(c.region[i], 0xEE) << "written past";
  if (c.result.templateLength) {
    size_t pos = 8;
    // Items begin after the 8-byte header, and exactly two bytes must remain behind the last one.
    // When nothing was compiled, parsed stays false.
    c.parsed = ParseLevel(c.region.data(), c.result.templateLength, &pos, &c.items) &&
               pos + 2 == c.result.templateLength;
  }
  return c;
}

// Every leaf id points at a string inside the table.
void ExpectIdsInsideTable(const Compiled& c, const std::vector<Item>& level) {
  for (const Item& item : level) {
    if (!item.children.empty()) {
      ExpectIdsInsideTable(c, item.children);
    } else if (item.id >= kFirstFavoriteId) {
      EXPECT_LT(item.id, c.table.length());
      EXPECT_LE(c.result.templateLength + c.table.length(), c.region.size() - kGuard);
    }
  }
}

}  // namespace

TEST(MenuCompiler, EmptyStore) {
  Compiled c = Compile(Sub("", {}));
  ASSERT_TRUE(c.parsed);
  EXPECT_EQ(U16(c.region.data()), 1);
  EXPECT_EQ(U16(c.region.data() + 2), 4);
  EXPECT_EQ(U32(c.region.data() + 4), 0u);
  ASSERT_EQ(c.items.size(), 2u);
  EXPECT_EQ(c.items[0].type, 0x800u);
  EXPECT_EQ(c.items[1].id, 1u);
  EXPECT_EQ(c.items[1].text, "Organise favourites...");
  // header 8, separator 16, closing 16 + 2 * 22 characters, two zero bytes
  EXPECT_EQ(c.result.templateLength, 8u + 16 + 60 + 2);
  // The ten digits occupy offsets 0 to 9, so the first path gets id 10. That keeps path ids apart
  // from 0 and 1, which the note and the closing entry use.
  EXPECT_EQ(std::memcmp(c.region.data() + c.result.templateLength, "0123456789", 10), 0);
  EXPECT_EQ(c.region[c.result.templateLength + 10], 0);
  EXPECT_EQ(c.table.length(), 10u);
  EXPECT_EQ(c.result.entries, 0);
  EXPECT_EQ(c.result.leftOut, 0);
}

TEST(MenuCompiler, IdsAreOffsetsInThePathTable) {
  std::string twenty = "C:\\Projects\\Reports\\";  // 20 characters
  ASSERT_EQ(twenty.size(), 20u);
  MenuEntry root = Sub("", {Leaf("Reports", twenty), Leaf("Next", "C:\\x"),
                            Leaf("---", "---"), Leaf("After separator", "D:\\"),
                            Sub("Work", {Leaf("Inner", "E:\\in\\"), Leaf("Last", "F:\\")}),
                            Leaf("Top", "G:\\")});
  Compiled c = Compile(root);
  ASSERT_TRUE(c.parsed);
  ASSERT_EQ(c.items.size(), 8u);  // six entries, separator, closing
  EXPECT_EQ(c.items[0].id, 10u);
  EXPECT_EQ(c.items[1].id, 31u);  // 10 + 20 characters + terminator
  EXPECT_EQ(c.items[2].type, 0x800u);
  EXPECT_EQ(c.items[2].id, 36u);  // 31 + "C:\x" + terminator
  EXPECT_EQ(c.items[3].id, 40u);  // the separator's "---" moves the ids by 4
  EXPECT_EQ(c.At(c.items[0].id), twenty);
  EXPECT_EQ(c.At(c.items[3].id), "D:\\");
  EXPECT_EQ(c.At(36), "---");

  const Item& work = c.items[4];
  EXPECT_EQ(work.text, "Work");
  ASSERT_EQ(work.children.size(), 2u);
  // "D:\" at 40 takes three characters and a terminator. Ids run on through submenus in the order
  // of the tree, and the submenu itself takes no table space.
  EXPECT_EQ(work.children[0].id, 44u);
  EXPECT_EQ(c.At(work.children[0].id), "E:\\in\\");
  EXPECT_EQ(c.At(work.children[1].id), "F:\\");
  EXPECT_EQ(c.At(c.items[5].id), "G:\\");
  EXPECT_EQ(c.items[7].id, 1u);
  // Counts the separator, the submenu and its two children, but not the closing pair. That it
  // equals the number of top-level items is a coincidence of this tree.
  EXPECT_EQ(c.result.entries, 8);
  EXPECT_EQ(c.result.leftOut, 0);
  ExpectIdsInsideTable(c, c.items);
}

TEST(MenuCompiler, SeparatorsTakeFourTableBytes) {
  Compiled c = Compile(Sub("", {Leaf("a", "A"), Leaf("---", "---"), Leaf("b", "B")}));
  ASSERT_TRUE(c.parsed);
  EXPECT_EQ(c.items[1].type, 0x800u);
  EXPECT_EQ(c.items[1].text, "");
  EXPECT_EQ(c.items[2].id, c.items[1].id + 4);
}

TEST(MenuCompiler, TableStrings) {
  EXPECT_EQ(ShortcutTableString("C:\\Docs", true), "C:\\Docs\\");
  EXPECT_EQ(ShortcutTableString("C:\\Docs\\", true), "C:\\Docs\\");
  EXPECT_EQ(ShortcutTableString("C:\\a.txt", false), "C:\\a.txt");
  EXPECT_EQ(ShortcutTableString("", true), "");  // a shell object without a path
  std::string crlf = "C:\\Projects\r\n";
  EXPECT_EQ(TextFavoriteTarget(crlf.data(), crlf.size()), "C:\\Projects");
}

TEST(MenuCompiler, StagingBufferKeepsItsMemory) {
  PathTable table;
  table.Reset();
  EXPECT_EQ(table.capacity(), 4096u);
  EXPECT_EQ(table.length(), 10u);
  // The string needs 10 + 5001 bytes, more than the initial 4096. Growth adds another 4096 to what
  // is needed, and Reset later keeps that capacity.
  table.Append(std::string(5000, 'x'));
  EXPECT_EQ(table.capacity(), 10u + 5001 + 4096);
  table.Reset();
  EXPECT_EQ(table.length(), 10u);
  EXPECT_EQ(table.capacity(), 10u + 5001 + 4096);
  EXPECT_EQ(std::memcmp(table.data(), "0123456789", 10), 0);
}

namespace {

std::vector<MenuEntry> ManyLeaves(int count, size_t labelLen, size_t targetLen) {
  std::vector<MenuEntry> leaves;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    // The number in front makes each label and target unique: entry 7 with a label length of 4 is
    // "7LLLL".
    leaves.push_back(Leaf(n + std::string(labelLen, 'L'), n + std::string(targetLen, 't')));
  }
  return leaves;
}

// The last top-level entry before the closing items is the grayed note.
void ExpectNoteBeforeClosing(const Compiled& c) {
  ASSERT_GE(c.items.size(), 3u);
  // The level ends with the note, the separator and the closing entry, so the note is third from
  // the end.
  const Item& note = c.items[c.items.size() - 3];
  EXPECT_EQ(note.text, "(more left out)");
  EXPECT_EQ(note.state, 3u);
  EXPECT_EQ(note.id, 0u);
  EXPECT_EQ(c.items[c.items.size() - 2].type, 0x800u);
  EXPECT_EQ(c.items.back().id, 1u);
}

}  // namespace

TEST(MenuCompiler, OverflowOfIdsStopsBeforeId65536) {
  // 300 targets of 259 characters: the table passes 65535 long before the region is full.
  Compiled c = Compile(Sub("", ManyLeaves(300, 4, 259)));
  ASSERT_TRUE(c.parsed);
  EXPECT_GT(c.result.leftOut, 0);
  EXPECT_EQ(c.result.entries + c.result.leftOut, 300);
  EXPECT_EQ(int(c.items.size()), c.result.entries + 3);
  ExpectNoteBeforeClosing(c);
  // Three fixed items follow, so the fourth from the end is the last favourite that fitted.
  uint32_t lastId = c.items[c.items.size() - 4].id;
  EXPECT_LE(lastId, 0xFFFFu);
  EXPECT_GT(lastId + 2 * 261, 0xFFFFu);  // it stopped near the limit, not far before
  ExpectIdsInsideTable(c, c.items);
}

TEST(MenuCompiler, OverflowOfTheRegionKeepsEverythingInside) {
  // Long labels: the template fills the region.
  Compiled c = Compile(Sub("", ManyLeaves(400, 250, 3)));
  ASSERT_TRUE(c.parsed);
  EXPECT_GT(c.result.leftOut, 0);
  ExpectNoteBeforeClosing(c);
  EXPECT_LE(c.result.templateLength + c.table.length(), size_t(kFavMenuSize));
  // An entry with a three-digit number takes 524 template bytes and 7 table bytes. Less than 540
  // free means that no further one would have fitted.
  EXPECT_GT(c.result.templateLength + c.table.length() + 540, size_t(kFavMenuSize));
  ExpectIdsInsideTable(c, c.items);
}

TEST(MenuCompiler, OverflowInsideSubmenusEndsEveryOpenLevel) {
  // Cut inside the second level of a three-level store: each open submenu
  // ends with its last entry that fit, and a submenu with none is left out.
  std::vector<MenuEntry> deep = ManyLeaves(50, 100, 100);
  MenuEntry root = Sub("", {Leaf("first", "1"),
                            Sub("A", {Leaf("a1", "x"), Sub("B", deep), Leaf("a2", "y")}),
                            Sub("C", {Sub("D", {Leaf("d", "z")})})});
  Compiled full = Compile(root);
  ASSERT_TRUE(full.parsed);
  EXPECT_EQ(full.result.leftOut, 0);

  // The sizes move the cut to different places in the tree, and at each of them something is left
  // out.
  for (size_t size : {2000u, 4000u, 9000u, 14000u, 14600u}) {
    Compiled c = Compile(root, size);
    ASSERT_TRUE(c.parsed) << size;
    EXPECT_GT(c.result.leftOut, 0) << size;
    ExpectNoteBeforeClosing(c);
    ExpectIdsInsideTable(c, c.items);
    EXPECT_LE(c.result.templateLength + c.table.length(), size);
    // C comes after the long submenu and its only leaf lies two levels down, so writing C here
    // would leave a submenu without entries.
    for (const Item& item : c.items)
      if (item.text == "C") ADD_FAILURE() << "C holds nothing that fits at " << size;
  }
}

TEST(MenuCompiler, TooSmallARegionCompilesNothing) {
  // The header, separator, closing entry and end bytes alone need 86 bytes, so 40 can't hold even
  // an empty menu.
  Compiled c = Compile(Sub("", {Leaf("a", "A")}), 40);
  EXPECT_EQ(c.result.templateLength, 0u);
  EXPECT_EQ(c.region[0], 0xEE);  // untouched
}
