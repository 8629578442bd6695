// Calls a hook library's procedures directly, in-process, without their
// call to the next hook (a round trip to the Wine server that would drown
// their own cost): the library's import of CallNextHookEx is pointed at a
// stand-in for as long as the figure is taken.
#pragma once
#include <windows.h>

namespace bench {

// The import slot through which `module` calls `function` of `dll`.
inline void** ImportSlot(HMODULE module, const char* dll, const char* function) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return nullptr;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll)) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk
                                                                                     : d->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (!lstrcmpA(reinterpret_cast<const char*>(byName->Name), function))
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

inline LRESULT WINAPI NoNextHook(HHOOK, int, WPARAM, LPARAM) { return 0; }

// Points the slot at NoNextHook (keeping the real address in *real), or back.
inline void CutNextHook(void** slot, void** real, bool cut) {
  DWORD old;
  VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
  if (cut) {
    *real = *slot;
    *slot = reinterpret_cast<void*>(&NoNextHook);
  } else {
    *slot = *real;
  }
  VirtualProtect(slot, sizeof(void*), old, &old);
}

}  // namespace bench
