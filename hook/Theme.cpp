/*
 * Looks up four uxtheme functions once and forwards calls to them through a shared table. Each
 * wrapper starts with Bind and then tests the pointer it needs, since the table stays null when
 * the library or one of its functions is absent. A handle from ThemeOpen is passed to
 * ThemeDrawBackground and ends with ThemeClose, and both of these accept null.
 */
#include "Theme.h"

namespace {

typedef BOOL(WINAPI* IsAppThemedFn)();
typedef HTHEMEDATA(WINAPI* OpenThemeDataFn)(HWND, LPCWSTR);
typedef HRESULT(WINAPI* DrawThemeBackgroundFn)(HTHEMEDATA, HDC, int, int, const RECT*, const RECT*);
typedef HRESULT(WINAPI* CloseThemeDataFn)(HTHEMEDATA);

struct UxTheme {
  IsAppThemedFn isAppThemed;
  OpenThemeDataFn openThemeData;
  DrawThemeBackgroundFn drawThemeBackground;
  CloseThemeDataFn closeThemeData;
};

UxTheme g_ux;

template <typename Fn>
Fn Proc(HMODULE dll, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

volatile LONG g_bound;  // 0 not tried, 1 tried

// Two threads may race here; both then load the same library and store the
// same addresses, which is harmless. The library stays loaded for good.
const UxTheme& Bind() {
  if (!g_bound) {
    HMODULE dll = LoadLibraryA("uxtheme.dll");
    if (dll) {
      UxTheme ux;
      ux.isAppThemed = Proc<IsAppThemedFn>(dll, "IsAppThemed");
      ux.openThemeData = Proc<OpenThemeDataFn>(dll, "OpenThemeData");
      ux.drawThemeBackground = Proc<DrawThemeBackgroundFn>(dll, "DrawThemeBackground");
      ux.closeThemeData = Proc<CloseThemeDataFn>(dll, "CloseThemeData");
      // All or nothing: a partly filled table is never stored, so a theme that can be opened can
      // also be closed.
      if (ux.isAppThemed && ux.openThemeData && ux.drawThemeBackground && ux.closeThemeData) g_ux = ux;
    }
    // Set after the table, so a thread that reads 1 finds the pointers in place. It is set on
    // failure too, which keeps later calls from repeating the load.
    InterlockedExchange(&g_bound, 1);
  }
  return g_ux;
}

}  // namespace

bool ThemeIsAppThemed() {
  const UxTheme& ux = Bind();
  return ux.isAppThemed && ux.isAppThemed();
}

HTHEMEDATA ThemeOpen(HWND hwnd, const wchar_t* classList) {
  const UxTheme& ux = Bind();
  return ux.openThemeData ? ux.openThemeData(hwnd, classList) : nullptr;
}

bool ThemeDrawBackground(HTHEMEDATA theme, HDC dc, int part, int state, const RECT* rc) {
  const UxTheme& ux = Bind();
  return theme && ux.drawThemeBackground && SUCCEEDED(ux.drawThemeBackground(theme, dc, part, state, rc, nullptr));
}

void ThemeClose(HTHEMEDATA theme) {
  const UxTheme& ux = Bind();
  if (theme && ux.closeThemeData) ux.closeThemeData(theme);
}
