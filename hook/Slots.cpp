// Window slots in the shared block: allocation and the per-process sweep,
// both under mutex M, and the lookup from a window's property.
#include <cstring>

#include "Hook.h"

namespace {

constexpr uint32_t kSlotBeingTaken = 1;

bool TakeMutex(HANDLE mutex) {
  if (!mutex) return false;
  DWORD r = WaitForSingleObject(mutex, trv::kMutexWaitMs);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;  // abandoned: ours now
}

// A slot whose window is gone without its WM_DESTROY reaching us (its process
// was killed, or the block holds junk) would stay taken for good.
bool IsStale(const trv::WindowSlot* s) {
  return s->hwnd > kSlotBeingTaken && !IsWindow(SlotWindow(s));
}

void RemoveAddedMenuItems(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  DeleteMenu(menu, ID_SYS_SEPARATOR, MF_BYCOMMAND);
  DeleteMenu(menu, ID_SYS_TOPMOST, MF_BYCOMMAND);
  DeleteMenu(menu, ID_SYS_ROLLUP, MF_BYCOMMAND);
}

bool IsOwnWindow(HWND hwnd) {
  DWORD pid = 0;
  return IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, &pid) && pid == GetCurrentProcessId();
}

void RestoreWindow(trv::WindowSlot* s) {
  HWND hwnd = SlotWindow(s);
  if (s->hwnd <= kSlotBeingTaken || !IsOwnWindow(hwnd)) return;
  if (s->nRolledHeight) {
    s->nRolledHeight = 0;
    SetWindowRgn(hwnd, nullptr, TRUE);
  }
  RemoveAddedMenuItems(hwnd);
  RemovePropA(hwnd, MAKEINTATOM(g_atom));
}

}  // namespace

int AllocateSlot() {
  if (!TakeMutex(g_mutexSlots)) return 0;
  int taken = 0;
  for (int n = 1; n <= trv::kSlotCount && !taken; ++n) {
    trv::WindowSlot* s = trv::SlotAt(g_block, n);
    if (s->hwnd == 0) taken = n;
  }
  for (int n = 1; n <= trv::kSlotCount && !taken; ++n) {
    trv::WindowSlot* s = trv::SlotAt(g_block, n);
    if (IsStale(s)) taken = n;
  }
  if (taken) trv::SlotAt(g_block, taken)->hwnd = kSlotBeingTaken;
  ReleaseMutex(g_mutexSlots);
  return taken;
}

void FreeSlot(trv::WindowSlot* slot) { std::memset(slot, 0, sizeof *slot); }

void SweepProcessSlots(bool restoreWindows) {
  if (!TakeMutex(g_mutexSlots)) return;
  DWORD self = GetCurrentProcessId();
  for (int n = 1; n <= trv::kSlotCount; ++n) {
    trv::WindowSlot* s = trv::SlotAt(g_block, n);
    if (s->hwnd == 0 || s->dwProcessId != self) continue;
    if (restoreWindows) RestoreWindow(s);
    FreeSlot(s);
  }
  ReleaseMutex(g_mutexSlots);
}

trv::WindowSlot* SlotOfWindow(HWND hwnd) {
  if (IsKnownNotHandled(hwnd)) return nullptr;  // spares a property read, a server round trip under Wine
  return SlotFromProperty(hwnd, reinterpret_cast<INT_PTR>(GetPropA(hwnd, MAKEINTATOM(g_atom))));
}

trv::WindowSlot* SlotFromProperty(HWND hwnd, INT_PTR property) {
  trv::WindowSlot* s = trv::SlotAt(g_block, property > trv::kSlotCount ? 0 : static_cast<int>(property));
  if (!s || s->hwnd != static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(hwnd))) return nullptr;
  return s->dwProcessId == GetCurrentProcessId() ? s : nullptr;
}

bool IsKnownKind(int16_t iClass) {
  switch (iClass) {
    case trv::KIND_NONE: case trv::KIND_FILEDLG: case trv::KIND_OFFICE97: case trv::KIND_OFFICE2000:
    case trv::KIND_TFILEDLG: case trv::KIND_EXPLORER: case trv::KIND_COREL: case trv::KIND_OFFICEXP:
    case trv::KIND_WINRAR: case trv::KIND_DLG5013: case trv::KIND_PLAIN: case trv::KIND_EXCLUDED:
      return true;
    default:
      return false;
  }
}

bool IsFileDialogKind(int16_t iClass) {
  return iClass > 0 && iClass != trv::KIND_EXPLORER && iClass != trv::KIND_WINRAR &&
         iClass != trv::KIND_EXCLUDED && IsKnownKind(iClass);
}
