// The 32-bit runtime's three wide calls, answered with their ANSI twins.
// libgcc's win32 threads (its mutexes, emutls and the unwinder's lock) make
// their semaphores with CreateSemaphoreW; mingw-w64's rand_s, which
// libstdc++ links in with random_device, finds its function with
// GetModuleHandleW and LoadLibraryW. Windows 95, 98 and ME export those only
// as stubs that fail, and a lock without its semaphore lets a second thread
// in. These definitions of the import pointers are taken before kernel32's,
// so the three never reach the import table: this file is linked into the
// program as an object, never from a library (the linker would not pick it).
#include <windows.h>

#if !defined(_WIN64)

namespace {

// The runtime passes ASCII names or none.
bool ToAnsi(LPCWSTR wide, char (&ansi)[MAX_PATH]) {
  if (WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, nullptr, nullptr) > 0) return true;
  SetLastError(ERROR_INVALID_NAME);
  return false;
}

HANDLE WINAPI SemaphoreW(LPSECURITY_ATTRIBUTES security, LONG initial, LONG maximum, LPCWSTR name) {
  char ansi[MAX_PATH];
  if (!name) return CreateSemaphoreA(security, initial, maximum, nullptr);
  return ToAnsi(name, ansi) ? CreateSemaphoreA(security, initial, maximum, ansi) : nullptr;
}

HMODULE WINAPI ModuleHandleW(LPCWSTR name) {
  char ansi[MAX_PATH];
  if (!name) return GetModuleHandleA(nullptr);
  return ToAnsi(name, ansi) ? GetModuleHandleA(ansi) : nullptr;
}

HMODULE WINAPI LibraryW(LPCWSTR name) {
  char ansi[MAX_PATH];
  return name && ToAnsi(name, ansi) ? LoadLibraryA(ansi) : nullptr;
}

}  // namespace

HANDLE(WINAPI* trvImpCreateSemaphoreW)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR)
    __asm__("__imp__CreateSemaphoreW@16") = SemaphoreW;
HMODULE(WINAPI* trvImpGetModuleHandleW)(LPCWSTR) __asm__("__imp__GetModuleHandleW@4") = ModuleHandleW;
HMODULE(WINAPI* trvImpLoadLibraryW)(LPCWSTR) __asm__("__imp__LoadLibraryW@4") = LibraryW;

#endif
