// Window slots in the shared block: allocation under mutex M, freeing (by
// compare-and-swap, so that the sweep needs no lock), the per-process sweep
// and the lookup from a window's property.
#include <cstring>

#include "Hook.h"

namespace {

constexpr uint32_t kSlotBeingTaken = 1;

volatile LONG* HwndField(trv::WindowSlot* s) { return reinterpret_cast<volatile LONG*>(&s->hwnd); }

// The slot's hwnd goes from `seen` to "being taken" only if no one changed it
// meanwhile: an allocation (under mutex M) and a sweep (without it, since it
// may run under the loader lock) can never both take the same slot.
bool Claim(trv::WindowSlot* s, uint32_t seen) {
  return uint32_t(InterlockedCompareExchange(HwndField(s), LONG(kSlotBeingTaken), LONG(seen))) == seen;
}

// A slot whose window is gone without its WM_DESTROY reaching us (its process
// was killed, or the block holds junk) would stay taken for good.
bool IsStale(uint32_t window) { return window > kSlotBeingTaken && !IsWindow(SlotWindowOf(window)); }

void RemoveAddedMenuItems(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  DeleteMenu(menu, ID_SYS_SEPARATOR, MF_BYCOMMAND);
  DeleteMenu(menu, ID_SYS_TOPMOST, MF_BYCOMMAND);
  DeleteMenu(menu, ID_SYS_ROLLUP, MF_BYCOMMAND);
}

// What the library added to a window of this process goes. Under the loader
// lock (unload) only the current thread's windows are touched beyond their
// property: anything else may wait on a thread that waits for that lock.
void RestoreWindow(trv::WindowSlot* s, HWND hwnd, SweepMode mode) {
  DWORD pid = 0, thread = IsWindow(hwnd) ? GetWindowThreadProcessId(hwnd, &pid) : 0;
  if (!thread || pid != GetCurrentProcessId()) return;
  bool ownThread = thread == GetCurrentThreadId();
  if (ownThread) {
    Unroll(s);
  } else if (mode == SweepMode::kRelease && s->nRolledHeight) {
    AskToUnroll(s, hwnd);  // the hooks are still in: the window's own thread unrolls it
  }
  if (ownThread || mode == SweepMode::kRelease) RemoveAddedMenuItems(hwnd);
  RemovePropA(hwnd, MAKEINTATOM(g_atom));
}

}  // namespace

bool TakeMutexM() { return trv::TakeMutex(g_mutexSlots); }

void ReleaseMutexM() { ReleaseMutex(g_mutexSlots); }

int AllocateSlot(HWND hwnd, int16_t kind) {
  if (!TakeMutexM()) return 0;
  int taken = 0;
  for (int n = 1; n <= trv::kSlotCount && !taken; ++n)
    if (trv::SlotAt(g_block, n)->hwnd == 0 && Claim(trv::SlotAt(g_block, n), 0)) taken = n;
  for (int n = 1; n <= trv::kSlotCount && !taken; ++n) {
    uint32_t seen = trv::SlotAt(g_block, n)->hwnd;
    if (IsStale(seen) && Claim(trv::SlotAt(g_block, n), seen)) taken = n;
  }
  if (taken) {
    // Filled before the mutex goes: a sweep that frees this process's slots
    // must never see the slot with its previous owner's process id.
    trv::WindowSlot* s = trv::SlotAt(g_block, taken);
    std::memset(s, 0, offsetof(trv::WindowSlot, hwnd));
    s->dwProcessId = GetCurrentProcessId();
    s->iClass = kind;
    InterlockedExchange(HwndField(s), LONG(HandleValue(hwnd)));
  }
  ReleaseMutexM();
  return taken;
}

void FreeSlot(trv::WindowSlot* slot, HWND hwnd) {
  if (!Claim(slot, HandleValue(hwnd))) return;  // not this window's any more
  std::memset(slot, 0, offsetof(trv::WindowSlot, hwnd));
  InterlockedExchange(HwndField(slot), 0);
}

void SweepProcessSlots(SweepMode mode) {
  DWORD self = GetCurrentProcessId();
  for (int n = 1; n <= trv::kSlotCount; ++n) {
    trv::WindowSlot* s = trv::SlotAt(g_block, n);
    uint32_t window = s->hwnd;
    if (window <= kSlotBeingTaken || s->dwProcessId != self) continue;
    if (mode != SweepMode::kProcessEnd) RestoreWindow(s, SlotWindowOf(window), mode);
    FreeSlot(s, SlotWindowOf(window));
  }
}

trv::WindowSlot* SlotOfWindow(HWND hwnd) {
  if (IsKnownNotHandled(hwnd)) return nullptr;  // spares a property read, a server round trip under Wine
  return SlotFromProperty(hwnd, reinterpret_cast<INT_PTR>(GetPropA(hwnd, MAKEINTATOM(g_atom))));
}

trv::WindowSlot* SlotFromProperty(HWND hwnd, INT_PTR property) {
  trv::WindowSlot* s = trv::SlotAt(g_block, property > trv::kSlotCount ? 0 : static_cast<int>(property));
  if (!s || s->hwnd != HandleValue(hwnd)) return nullptr;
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
