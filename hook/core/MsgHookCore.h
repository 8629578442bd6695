// Decisions of the get-message hook that need no window: the hot-key match,
// the Y/Z swap, which button a hot key presses, whether a click sends its
// window's folder, and the bounded write of that folder. OS-free.
#pragma once
#include <cstddef>
#include <cstdint>

namespace trv {

// Modifier bits as stored with a hot key; 8 (extended key) is never part of
// the mask taken from the keyboard, so a stored mask holding it never matches.
constexpr uint16_t kModShift = 1;
constexpr uint16_t kModCtrl = 2;
constexpr uint16_t kModAlt = 4;

uint16_t ModifierMask(bool shiftDown, bool ctrlDown, bool altDown);

// True when the key is one of the two hot keys (code 0 means none).
bool IsHotKeyCode(uint32_t vk, uint16_t favKey, uint16_t recKey);

// The menu a key with the given modifier mask opens: BTN_FAVORITES,
// BTN_RECENT, or 0. Favourites is tried first when both keys are the same.
int HotKeyKind(uint32_t vk, uint16_t mask, uint16_t favKey, uint16_t favMod, uint16_t recKey, uint16_t recMod);

// Index (0..3) of the first button of that kind, or -1.
int ButtonIndexOfKind(const uint8_t (&btnKind)[4], int kind);

// With the swap on: 'Y' from the Z position (scan code 0x2C) becomes 'Z',
// 'Z' from the Y position (0x15) becomes 'Y'; any other key stays.
uint32_t SwapYZ(uint32_t vk, uint32_t keyLParam);

// Whether a click into a top-level window of another process sends its
// folder: any window in mode 2, an Explorer-type one (kind 5 or 9) otherwise.
bool ClickSendsFolder(int32_t wantClickDir, bool hasSlot, int16_t iClass);

// Writes folder into the transfer buffer, zero-terminated within its size.
// False (buffer untouched) for an empty folder or one that does not fit.
bool WriteTransferFolder(char* transfer, size_t transferSize, const char* folder);

}  // namespace trv
