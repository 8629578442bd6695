/*
 * Tests how a typed hot key is corrected, stored and shown again. A hot key travels as one 16-bit
 * word, in the layout of the Windows hot key control, and is stored as separate key and modifier
 * fields without the extended bit. That bit is worked out again from the key code when the word is
 * rebuilt.
 */
#include "HotKeyRule.h"

#include <gtest/gtest.h>

using namespace trv;

namespace {

// The key is the low byte and the modifiers the high byte: 'F' (0x46) with HK_CONTROL (2) gives
// 0x0246.
uint16_t Word(uint8_t key, uint8_t modifiers) { return uint16_t(key | modifiers << 8); }

}  // namespace

// Alt alone is replaced, not kept: 0x0446 becomes 0x0346. HK_EXT does not count as a modifier here
// and is carried over. A word without a key is left alone.
TEST(HotKeyRule, PlainShiftOrAltBecomeCtrlShift) {
  const uint8_t kCS = HK_CONTROL | HK_SHIFT;
  struct {
    uint16_t typed, shown;
  } cases[] = {
      {Word('F', 0), Word('F', kCS)},
      {Word('F', HK_SHIFT), Word('F', kCS)},
      {Word('F', HK_ALT), Word('F', kCS)},
      {Word('F', HK_CONTROL), Word('F', HK_CONTROL)},
      {Word('F', HK_CONTROL | HK_ALT), Word('F', HK_CONTROL | HK_ALT)},
      {Word('F', HK_SHIFT | HK_ALT), Word('F', HK_SHIFT | HK_ALT)},
      {Word('F', kCS | HK_ALT), Word('F', kCS | HK_ALT)},
      {Word(0x24, HK_EXT), Word(0x24, kCS | HK_EXT)},              // Home
      {Word(0x24, HK_EXT | HK_CONTROL), Word(0x24, HK_EXT | HK_CONTROL)},
      {0, 0},                                                      // cleared
      {Word(0, HK_SHIFT), Word(0, HK_SHIFT)},                      // only Shift held so far
  };
  for (auto& c : cases) EXPECT_EQ(ApplyHotKeyRule(c.typed), c.shown) << std::hex << c.typed;
}

TEST(HotKeyRule, BlockFieldsAndControlWord) {
  // The extended bit is left out of the block and put back for the control.
  StoredHotKey home = StoredHotKeyFromWord(Word(0x24, HK_EXT | HK_CONTROL | HK_SHIFT));
  EXPECT_EQ(home.key, 0x24);
  EXPECT_EQ(home.modifiers, HK_CONTROL | HK_SHIFT);
  EXPECT_EQ(HotKeyWordFromBlock(home.key, home.modifiers), Word(0x24, HK_EXT | HK_CONTROL | HK_SHIFT));

  StoredHotKey f2 = StoredHotKeyFromWord(Word(0x71, HK_CONTROL));
  EXPECT_EQ(f2.key, 0x71);
  EXPECT_EQ(f2.modifiers, HK_CONTROL);
  EXPECT_EQ(HotKeyWordFromBlock(0x71, HK_CONTROL), Word(0x71, HK_CONTROL));

  // Only the low bytes of the block's fields count.
  EXPECT_EQ(HotKeyWordFromBlock(0x1241, 0x0306), Word(0x41, 0x06));

  // Without a key the modifiers are dropped too, so nothing half-set is stored.
  StoredHotKey cleared = StoredHotKeyFromWord(Word(0, HK_CONTROL));
  EXPECT_EQ(cleared.key, 0);
  EXPECT_EQ(cleared.modifiers, 0);
}

TEST(HotKeyRule, ExtendedKeys) {
  for (int vk : {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 0x6F, 0x90})
    EXPECT_TRUE(IsExtendedKey(uint8_t(vk))) << vk;
  for (int vk : {0x41, 0x31, 0x70 /* F1 */, 0x67 /* numeric 7 */, 0x0D, 0x20})
    EXPECT_FALSE(IsExtendedKey(uint8_t(vk))) << vk;
}
