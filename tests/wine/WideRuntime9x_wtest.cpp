// The wide calls of the 32-bit runtime reach the ANSI stand-ins of
// control/app/WideRuntime9x.cpp (linked into this program as into Trevix.exe)
// and do what kernel32's would; late-bound helpers of the control program and
// their fallbacks for systems without the function.
#include <windows.h>
#include <commctrl.h>

#include "LateBound.h"
#include "wtest.h"

#if !defined(_WIN64)
extern void* trvImpCreateSemaphoreW __asm__("__imp__CreateSemaphoreW@16");
extern void* trvImpGetModuleHandleW __asm__("__imp__GetModuleHandleW@4");
extern void* trvImpLoadLibraryW __asm__("__imp__LoadLibraryW@4");

WTEST(WideRuntime9x, ImportPointersAreOurs) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  WCHECK(trvImpCreateSemaphoreW != reinterpret_cast<void*>(GetProcAddress(kernel, "CreateSemaphoreW")));
  WCHECK(trvImpGetModuleHandleW != reinterpret_cast<void*>(GetProcAddress(kernel, "GetModuleHandleW")));
  WCHECK(trvImpLoadLibraryW != reinterpret_cast<void*>(GetProcAddress(kernel, "LoadLibraryW")));
}
#endif

WTEST(WideRuntime9x, SemaphoreCounts) {
  HANDLE s = CreateSemaphoreW(nullptr, 0, 2, nullptr);
  WCHECK(s != nullptr);
  WCHECK_EQ(WaitForSingleObject(s, 0), (DWORD)WAIT_TIMEOUT);
  WCHECK(ReleaseSemaphore(s, 2, nullptr));
  WCHECK(!ReleaseSemaphore(s, 1, nullptr));  // at its maximum
  WCHECK_EQ(WaitForSingleObject(s, 0), (DWORD)WAIT_OBJECT_0);
  WCHECK_EQ(WaitForSingleObject(s, 0), (DWORD)WAIT_OBJECT_0);
  WCHECK_EQ(WaitForSingleObject(s, 0), (DWORD)WAIT_TIMEOUT);
  CloseHandle(s);
}

WTEST(WideRuntime9x, NamedSemaphoreIsShared) {
  HANDLE a = CreateSemaphoreW(nullptr, 1, 1, L"TrvWideRuntimeTest");
  HANDLE b = CreateSemaphoreW(nullptr, 1, 1, L"TrvWideRuntimeTest");
  WCHECK(a && b);
  WCHECK_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  CloseHandle(a);
  CloseHandle(b);
}

WTEST(WideRuntime9x, ModulesByName) {
  WCHECK(GetModuleHandleW(L"kernel32.dll") == GetModuleHandleA("kernel32.dll"));
  WCHECK(GetModuleHandleW(nullptr) == GetModuleHandleA(nullptr));
  WCHECK(GetModuleHandleW(L"no-such-module.dll") == nullptr);
  HMODULE version = LoadLibraryW(L"version.dll");
  WCHECK(version != nullptr && version == GetModuleHandleA("version.dll"));
  if (version) FreeLibrary(version);
  WCHECK(LoadLibraryW(L"no-such-library.dll") == nullptr);
  WCHECK(LoadLibraryW(nullptr) == nullptr);
}

namespace {

struct Windows {
  HWND top, owned, child, grandchild;
  Windows() {
    top = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                          nullptr);
    owned = CreateWindowExA(0, "STATIC", "owned", WS_POPUP, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
    child = CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 50, 50, owned, nullptr, nullptr, nullptr);
    grandchild = CreateWindowExA(0, "STATIC", "grandchild", WS_CHILD, 0, 0, 10, 10, child, nullptr, nullptr,
                                 nullptr);
  }
  ~Windows() { DestroyWindow(top); }
};

}  // namespace

// The walk stops at the first window that is not a child: an owned popup is
// its own root, as GetAncestor(GA_ROOT) has it.
WTEST(LateBound, RootWindowByParentsAsGetAncestor) {
  Windows w;
  WCHECK(w.grandchild != nullptr);
  const HWND cases[][2] = {{w.top, w.top}, {w.owned, w.owned}, {w.child, w.owned}, {w.grandchild, w.owned}};
  for (const auto& c : cases) {
    WCHECK(framework::RootWindowByParents(c[0]) == c[1]);
    WCHECK(framework::RootWindow(c[0]) == c[1]);
    WCHECK(GetAncestor(c[0], GA_ROOT) == c[1]);
  }
  WCHECK(framework::RootWindowByParents(nullptr) == nullptr);
}

WTEST(LateBound, ControlClassesRegistered) {
  framework::RegisterControlClasses(ICC_HOTKEY_CLASS);
  WNDCLASSA info;
  WCHECK(GetClassInfoA(nullptr, "msctls_hotkey32", &info));
}
