// Hot keys of the Favourites and Recent menus. The hot-key control keeps a
// key as one word: the virtual-key code in the low byte, the modifiers in
// the high byte. The block keeps the two bytes in two 16-bit fields; the
// hook library compares the stored modifiers with the Shift, Ctrl and Alt
// keys it sees, so the extended-key bit is never stored. OS-free.
#pragma once
#include <cstdint>

namespace trv {

// Modifier bits, the same in the control's word and in the block.
constexpr uint8_t HK_SHIFT = 0x01;
constexpr uint8_t HK_CONTROL = 0x02;
constexpr uint8_t HK_ALT = 0x04;
constexpr uint8_t HK_EXT = 0x08;

// The rule given to both hot-key controls: a key typed without a modifier,
// with Shift alone or with Alt alone (HKCOMB_NONE | HKCOMB_S | HKCOMB_A)
// gets Ctrl+Shift instead of what was held.
constexpr unsigned kHotKeyRefusedCombinations = 0x0b;
constexpr unsigned kHotKeyReplacementModifiers = HK_SHIFT | HK_CONTROL;

// The word after the rule; a word without a key (cleared, or only
// modifiers held) stays as it is.
uint16_t ApplyHotKeyRule(uint16_t word);

// True for the keys that a keyboard sends as extended keys (the navigation
// block, the arrows, the numeric pad's divide and Enter, the Windows keys).
bool IsExtendedKey(uint8_t vk);

// The control's word for the block's key and modifiers. The extended bit is
// put back for extended keys so that the control names them correctly.
uint16_t HotKeyWordFromBlock(uint16_t key, uint16_t modifiers);

struct StoredHotKey {
  uint16_t key;
  uint16_t modifiers;
};

// The block's fields for the control's word: the key, and the modifiers
// without the extended bit (the hook library would never match it); no key
// gives 0 and 0, the hot key switched off.
StoredHotKey StoredHotKeyFromWord(uint16_t word);

}  // namespace trv
