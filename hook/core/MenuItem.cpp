/*
 * Serialises one menu item into a byte buffer, field by field through Put16 and Put32, and returns
 * how far the caller must advance to write the next one. No state is kept, so the caller tracks
 * the position and says which item is the last of its level.
 */
#include "MenuItem.h"

namespace trv {

namespace {

constexpr uint32_t kTypeSeparator = 0x800;
constexpr uint16_t kFlagPopup = 0x01;
constexpr uint16_t kFlagLast = 0x80;

// dest may sit at any byte: the caller's write position is not aligned.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, uint16_t(v));
  Put16(p + 2, uint16_t(v >> 16));
}

int TextLength(const uint16_t* text) {
  int len = 0;
  while (len < kMenuTextUnits - 1 && text[len]) ++len;
  return len;
}

}  // namespace

bool IsSeparatorText(const char* ansiText) {
  return ansiText[0] == '-' && ansiText[1] == '-' && ansiText[2] == '-';
}

// dest is not bounded here: the caller must have room for up to 2068 bytes, a submenu item with
// 1023 text units.
int WriteMenuItem(uint8_t* dest, const char* ansiText, const uint16_t* wideText, uint32_t id,
                  bool isPopup, bool isLast) {
  // A submenu whose name begins with "---" is not a separator and keeps its text.
  bool separator = !isPopup && IsSeparatorText(ansiText);
  int len = separator ? 0 : TextLength(wideText);
  uint16_t flags = uint16_t((isLast ? kFlagLast : 0) | (isPopup ? kFlagPopup : 0));

  Put32(dest, separator ? kTypeSeparator : 0);
  Put32(dest + 4, 0);
  Put32(dest + 8, isPopup ? 0 : (id & 0xFFFF));
  Put16(dest + 12, flags);
  for (int i = 0; i < len; ++i) Put16(dest + 14 + 2 * i, wideText[i]);
  Put16(dest + 14 + 2 * len, 0);

  // 14 fixed bytes plus the terminator, then the text: "Hi" gives 20 and needs no padding, "Hey"
  // gives 22 and is padded to 24.
  int n = 16 + 2 * len;
  if (n % 4 == 2) {
    Put16(dest + n, 0);
    n += 2;
  }
  if (isPopup) {
    Put32(dest + n, 0);
    n += 4;
  }
  return n;
}

}  // namespace trv
