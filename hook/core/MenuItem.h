// One item of an extended (version 1) menu template, as the control program
// compiles the favourites menu item by item. Bytes, little-endian:
//   u32 type   0, or 0x800 for a separator
//   u32 state  0
//   u32 id     low 16 bits of the id; 0 for a submenu item
//   u16 flags  0x80 last item of its level, | 0x01 submenu item
//   UTF-16 text with its terminator (a separator has the terminator alone)
//   two zero bytes when the item so far ends 2 past a multiple of 4
//   u32 help id 0, submenu items only
// so every item is a multiple of 4 bytes long.
#pragma once
#include <cstdint>

namespace trv {

// Units of the conversion buffer the caller fills from the ANSI text; the text
// stored is what precedes the first zero unit within kMenuTextUnits - 1 units.
constexpr int kMenuTextUnits = 1024;

// A text that begins with "---" makes a separator.
bool IsSeparatorText(const char* ansiText);

// Writes one item at dest and returns its length in bytes. ansiText decides
// whether it is a separator; wideText is the same text converted to UTF-16.
int WriteMenuItem(uint8_t* dest, const char* ansiText, const uint16_t* wideText, uint32_t id,
                  bool isPopup, bool isLast);

}  // namespace trv
