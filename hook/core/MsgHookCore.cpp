/*
 * Holds the hook's decisions as functions of their arguments, without any state. For a hot key,
 * ModifierMask supplies the mask that HotKeyKind compares, and the kind it returns can be passed
 * to ButtonIndexOfKind. For a click, ClickSendsFolder decides and WriteTransferFolder stores the
 * folder.
 */
#include "MsgHookCore.h"

#include <cstring>

#include "SharedBlock.h"

namespace trv {

namespace {

constexpr uint32_t kKeyY = 0x59;
constexpr uint32_t kKeyZ = 0x5A;
constexpr uint32_t kScanZPosition = 0x2C;
constexpr uint32_t kScanYPosition = 0x15;

// The scan code is bits 16 to 23 of a key message's lParam: 0x002C0001 gives 0x2C.
uint32_t ScanCode(uint32_t keyLParam) { return (keyLParam >> 16) & 0xFF; }

}  // namespace

uint16_t ModifierMask(bool shiftDown, bool ctrlDown, bool altDown) {
  return uint16_t((shiftDown ? kModShift : 0) | (ctrlDown ? kModCtrl : 0) | (altDown ? kModAlt : 0));
}

bool IsHotKeyCode(uint32_t vk, uint16_t favKey, uint16_t recKey) {
  return vk != 0 && (vk == favKey || vk == recKey);
}

int HotKeyKind(uint32_t vk, uint16_t mask, uint16_t favKey, uint16_t favMod, uint16_t recKey, uint16_t recMod) {
  if (vk == 0) return 0;
  // The masks must be equal, so an extra modifier prevents a match. When only the mask differs,
  // the second test still runs, so one key can serve both menus with different modifiers.
  if (vk == favKey && mask == favMod) return BTN_FAVORITES;
  if (vk == recKey && mask == recMod) return BTN_RECENT;
  return 0;
}

int ButtonIndexOfKind(const uint8_t (&btnKind)[4], int kind) {
  for (int i = 0; i < 4; ++i)
    if (kind != 0 && btnKind[i] == kind) return i;
  return -1;
}

uint32_t SwapYZ(uint32_t vk, uint32_t keyLParam) {
  uint32_t scan = ScanCode(keyLParam);
  // Testing the position as well as the key makes the swap harmless when repeated: a 'Z' made here
  // still has scan code 0x2C and matches neither rule.
  if (vk == kKeyY && scan == kScanZPosition) return kKeyZ;
  if (vk == kKeyZ && scan == kScanYPosition) return kKeyY;
  return vk;
}

bool ClickSendsFolder(int32_t wantClickDir, bool hasSlot, int16_t iClass) {
  if (wantClickDir == 0) return false;
  if (wantClickDir == 2) return true;
  return hasSlot && (iClass == KIND_EXPLORER || iClass == KIND_WINRAR);
}

bool WriteTransferFolder(char* transfer, size_t transferSize, const char* folder) {
  if (!transfer || !folder || transferSize == 0) return false;
  size_t len = 0;
  while (len < transferSize && folder[len]) ++len;
  // len reaching transferSize means that no terminator was found in time, or that there is no room
  // for ours.
  if (len == 0 || len >= transferSize) return false;
  std::memcpy(transfer, folder, len);
  transfer[len] = 0;
  return true;
}

}  // namespace trv
