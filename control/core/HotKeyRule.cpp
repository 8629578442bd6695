#include "HotKeyRule.h"

namespace trv {

namespace {

constexpr uint8_t kModifierMask = HK_SHIFT | HK_CONTROL | HK_ALT;

// HKCOMB_* bit for a set of held modifiers.
unsigned CombinationBit(uint8_t modifiers) {
  switch (modifiers & kModifierMask) {
    case 0: return 0x01;                               // HKCOMB_NONE
    case HK_SHIFT: return 0x02;                        // HKCOMB_S
    case HK_CONTROL: return 0x04;                      // HKCOMB_C
    case HK_ALT: return 0x08;                          // HKCOMB_A
    case HK_SHIFT | HK_CONTROL: return 0x10;           // HKCOMB_SC
    case HK_SHIFT | HK_ALT: return 0x20;               // HKCOMB_SA
    case HK_CONTROL | HK_ALT: return 0x40;             // HKCOMB_CA
    default: return 0x80;                              // HKCOMB_SCA
  }
}

uint16_t MakeWord(uint8_t key, uint8_t modifiers) {
  return static_cast<uint16_t>(key | (modifiers << 8));
}

}  // namespace

uint16_t ApplyHotKeyRule(uint16_t word) {
  uint8_t key = static_cast<uint8_t>(word & 0xff);
  uint8_t modifiers = static_cast<uint8_t>(word >> 8);
  if (key == 0 || !(CombinationBit(modifiers) & kHotKeyRefusedCombinations)) return word;
  return MakeWord(key, static_cast<uint8_t>(kHotKeyReplacementModifiers | (modifiers & HK_EXT)));
}

bool IsExtendedKey(uint8_t vk) {
  switch (vk) {
    case 0x21: case 0x22: case 0x23: case 0x24:  // Page Up, Page Down, End, Home
    case 0x25: case 0x26: case 0x27: case 0x28:  // arrows
    case 0x2D: case 0x2E:                        // Insert, Delete
    case 0x6F:                                   // numeric pad divide
    case 0x90:                                   // Num Lock
    case 0x5B: case 0x5C: case 0x5D:             // Windows keys, Applications
      return true;
  }
  return false;
}

uint16_t HotKeyWordFromBlock(uint16_t key, uint16_t modifiers) {
  uint8_t k = static_cast<uint8_t>(key & 0xff);
  uint8_t m = static_cast<uint8_t>(modifiers & 0xff);
  if (IsExtendedKey(k)) m |= HK_EXT;
  return MakeWord(k, m);
}

StoredHotKey StoredHotKeyFromWord(uint16_t word) {
  StoredHotKey stored;
  stored.key = static_cast<uint16_t>(word & 0xff);
  // Modifiers alone are no hot key.
  stored.modifiers = stored.key ? static_cast<uint16_t>((word >> 8) & kModifierMask) : 0;
  return stored;
}

}  // namespace trv
