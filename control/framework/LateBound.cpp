#include "LateBound.h"

#include <commctrl.h>

namespace framework {

namespace {

typedef HWND(WINAPI* GetAncestorFn)(HWND, UINT);
typedef BOOL(WINAPI* InitCommonControlsExFn)(const INITCOMMONCONTROLSEX*);

template <typename Fn>
Fn Proc(HMODULE dll, const char* name) {
  return dll ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name))) : nullptr;
}

}  // namespace

HWND RootWindowByParents(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  // Bounded: a chain torn down and reused meanwhile cannot keep the walk going.
  for (int depth = 0; depth < 256 && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD); ++depth) {
    HWND parent = GetParent(hwnd);
    if (!parent || parent == GetDesktopWindow()) break;
    hwnd = parent;
  }
  return hwnd;
}

HWND RootWindow(HWND hwnd) {
  static GetAncestorFn getAncestor = Proc<GetAncestorFn>(GetModuleHandleA("user32.dll"), "GetAncestor");
  return getAncestor ? getAncestor(hwnd, GA_ROOT) : RootWindowByParents(hwnd);
}

void RegisterControlClasses(DWORD classes) {
  // Trevix.exe imports comctl32, so it is loaded already.
  HMODULE comctl = GetModuleHandleA("comctl32.dll");
  if (auto initEx = Proc<InitCommonControlsExFn>(comctl, "InitCommonControlsEx")) {
    INITCOMMONCONTROLSEX init = {sizeof init, classes};
    if (initEx(&init)) return;
  }
  InitCommonControls();
}

}  // namespace framework
