/*
 * Tests the message hook's decisions as plain functions, with key codes, modifiers, window kinds
 * and buffers passed in as arguments. The hot key cases combine a pressed key and modifier mask
 * with two stored pairs, one for Favourites and one for Recent. Others cover the button lookup,
 * the exchange of Y and Z, when a click sends a folder, and the bounded copy of that folder. Each
 * result depends on the arguments alone, so the tests need no setup.
 */
#include "MsgHookCore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "SharedBlock.h"

using namespace trv;

namespace {

constexpr uint16_t kF2 = 0x71;
constexpr uint16_t kF3 = 0x72;

// Builds a key message's lParam: repeat count 1 in the low word and the scan code from bit 16 up.
uint32_t KeyLParam(uint32_t scan) { return 1u | (scan << 16); }

}  // namespace

TEST(MsgHookCore, ModifierMaskHoldsOnlyShiftCtrlAlt) {
  EXPECT_EQ(ModifierMask(false, false, false), 0);
  EXPECT_EQ(ModifierMask(true, false, false), 1);
  EXPECT_EQ(ModifierMask(false, true, false), 2);
  EXPECT_EQ(ModifierMask(false, false, true), 4);
  EXPECT_EQ(ModifierMask(true, true, true), 7);
}

TEST(MsgHookCore, HotKeyKindCases) {
  // A match needs the key code and exactly equal modifiers; additional ones spoil it. ModifierMask
  // yields 0 to 7, so a stored value containing 8 can't equal it.
  struct Case {
    const char* what;
    uint32_t vk;
    uint16_t mask, favKey, favMod, recKey, recMod;
    int kind;
  } cases[] = {
      {"Ctrl+F2 opens Favourites", kF2, 2, kF2, 2, 0, 0, BTN_FAVORITES},
      {"F2 alone does not", kF2, 0, kF2, 2, 0, 0, 0},
      {"Ctrl+Shift+F2 is another combination", kF2, 3, kF2, 2, 0, 0, 0},
      {"the Recent key", kF3, 1, kF2, 2, kF3, 1, BTN_RECENT},
      {"same key, Favourites modifiers", kF2, 2, kF2, 2, kF2, 1, BTN_FAVORITES},
      {"same key, Recent modifiers", kF2, 1, kF2, 2, kF2, 1, BTN_RECENT},
      {"same key, neither set of modifiers", kF2, 4, kF2, 2, kF2, 1, 0},
      {"stored extended bit never matches", kF2, 2, kF2, 2 | 8, 0, 0, 0},
      {"extended bit alone never matches a bare key", kF2, 0, kF2, 8, 0, 0, 0},
      {"a key stored without modifiers matches the bare key", kF2, 0, kF2, 0, 0, 0, BTN_FAVORITES},
      {"key code 0 is no hot key", 0, 0, 0, 0, 0, 0, 0},
      {"another key", 0x41, 2, kF2, 2, kF3, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HotKeyKind(c.vk, c.mask, c.favKey, c.favMod, c.recKey, c.recMod), c.kind) << c.what;
}

TEST(MsgHookCore, IsHotKeyCodeIgnoresUnsetKeys) {
  EXPECT_TRUE(IsHotKeyCode(kF2, kF2, 0));
  EXPECT_TRUE(IsHotKeyCode(kF3, 0, kF3));
  // Code 0 means that no key is set. Without a separate check it would equal both unset keys and
  // count as a hot key.
  EXPECT_FALSE(IsHotKeyCode(0, 0, 0));
  EXPECT_FALSE(IsHotKeyCode(kF3, kF2, 0));
}

TEST(MsgHookCore, ButtonIndexOfKindTakesTheFirst) {
  uint8_t kinds[4] = {BTN_TOPMOST, BTN_ROLLUP, BTN_FAVORITES, BTN_RECENT};
  EXPECT_EQ(ButtonIndexOfKind(kinds, BTN_FAVORITES), 2);
  EXPECT_EQ(ButtonIndexOfKind(kinds, BTN_RECENT), 3);
  uint8_t noRecent[4] = {BTN_TOPMOST, BTN_FAVORITES, BTN_FAVORITES, BTN_NONE};
  EXPECT_EQ(ButtonIndexOfKind(noRecent, BTN_FAVORITES), 1);
  EXPECT_EQ(ButtonIndexOfKind(noRecent, BTN_RECENT), -1);
  uint8_t none[4] = {0, 0, 0, 0};
  // Kind 0 is an empty place, so asking for it finds nothing although all four entries are equal
  // to it.
  EXPECT_EQ(ButtonIndexOfKind(none, 0), -1);
}

TEST(MsgHookCore, SwapYZFollowsTheKeyPosition) {
  // The key code says which letter was reported and the scan code which key was pressed. They are
  // exchanged only when the two disagree.
  struct Case {
    const char* what;
    uint32_t vk, scan, out;
  } cases[] = {
      {"Y from the Z position becomes Z", 'Y', 0x2C, 'Z'},
      {"Z from the Y position becomes Y", 'Z', 0x15, 'Y'},
      {"Y from its own position stays", 'Y', 0x15, 'Y'},
      {"Z from its own position stays", 'Z', 0x2C, 'Z'},
      {"other keys are untouched", 'A', 0x2C, 'A'},
      {"other keys at the Y position too", 'X', 0x15, 'X'},
  };
  for (const Case& c : cases) EXPECT_EQ(SwapYZ(c.vk, KeyLParam(c.scan)), c.out) << c.what;
  // Extended and repeat bits around the scan code do not matter.
  EXPECT_EQ(SwapYZ('Y', 0x412C0001u | (1u << 24)), uint32_t('Z'));
}

TEST(MsgHookCore, ClickSendsFolderByMode) {
  // Mode 1 needs a slot and an Explorer or WinRAR window. Mode 2 sends for a plain window and even
  // without a slot, so there the kind must not be relied on.
  struct Case {
    const char* what;
    int32_t mode;
    bool hasSlot;
    int16_t kind;
    bool sends;
  } cases[] = {
      {"off", 0, true, KIND_EXPLORER, false},
      {"mode 1, Explorer window", 1, true, KIND_EXPLORER, true},
      {"mode 1, WinRAR window", 1, true, KIND_WINRAR, true},
      {"mode 1, plain window", 1, true, KIND_PLAIN, false},
      {"mode 1, file dialog", 1, true, KIND_FILEDLG, false},
      {"mode 1, no slot", 1, false, KIND_NONE, false},
      {"mode 2, plain window", 2, true, KIND_PLAIN, true},
      {"mode 2, no slot", 2, false, KIND_NONE, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ClickSendsFolder(c.mode, c.hasSlot, c.kind), c.sends) << c.what;
}

TEST(MsgHookCore, WriteTransferFolderStaysInsideTheBuffer) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_TRUE(WriteTransferFolder(buf, sizeof buf, "C:\\A\\"));
  EXPECT_STREQ(buf, "C:\\A\\");

  std::memset(buf, 'x', sizeof buf);
  EXPECT_TRUE(WriteTransferFolder(buf, sizeof buf, "C:\\Abc\\"));  // 7 characters and the zero
  EXPECT_STREQ(buf, "C:\\Abc\\");

  std::memset(buf, 'x', sizeof buf);
  // Eight characters and the zero need nine bytes. The folder is refused as a whole, not
  // shortened, since a cut path could name another folder.
  EXPECT_FALSE(WriteTransferFolder(buf, sizeof buf, "C:\\Abcd\\"));  // one too long
  EXPECT_FALSE(WriteTransferFolder(buf, sizeof buf, ""));
  EXPECT_FALSE(WriteTransferFolder(buf, sizeof buf, nullptr));
  EXPECT_EQ(std::memcmp(buf, "xxxxxxxx", sizeof buf), 0) << "a refused folder leaves the buffer alone";

  // Into the block's 2048-byte field from a 261-byte folder buffer.
  SharedBlock* b = new SharedBlock();
  char folder[261];
  // Fills all but the last byte, giving a folder of 260 characters, the longest that a 261-byte
  // buffer can hold.
  std::memset(folder, 'a', sizeof folder - 1);
  folder[sizeof folder - 1] = 0;
  EXPECT_TRUE(WriteTransferFolder(b->szTransfer, sizeof b->szTransfer, folder));
  EXPECT_EQ(std::strlen(b->szTransfer), sizeof folder - 1);
  delete b;
}
