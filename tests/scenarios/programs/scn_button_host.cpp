// Hosts the hook library for the button scenarios: creates the shared block
// with the usual defaults (unless it exists), loads TrevixH.dll, installs the
// hooks and shows one plain window of its own, whose system menu and window
// region (which other processes cannot read under Wine) it reports on request.
//   scn_button_host [--title T] [--dll PATH] [--size WxH] [--classic] [--themed]
// --classic: bNoXpStyle set in the block the host creates, so that its
// buttons are drawn classic although the prefix has a visual style.
// --themed: the theme library loaded before ours, as a themed program has it.
// Messages to the window (from scn_button_probe):
//   kMsgMenuState   -> bits of the added system-menu items (kMenu*)
//   kMsgRegion      -> (width << 16 | height) of the window region, 0 none
//   kMsgMessageBox  -> (posted) shows a message box "Button Box"
//   kMsgQuit        -> (posted) ends the host; the hooks are released first
//   kMsgTheme       -> (posted) visual styles on (wParam 1) or off (0) for this
//                      process, as a change of look in the Display settings
//                      does (Wine keeps other processes in their old look)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ButtonScenario.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

struct Options {
  const char* title = "Button Host";
  const char* dll = "C:\\Trevalis\\TrevixH.dll";
  int width = 600, height = 400;
  bool classic = false;
  bool themed = false;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--title") && i + 1 < argc) o->title = argv[++i];
    else if (!std::strcmp(argv[i], "--dll") && i + 1 < argc) o->dll = argv[++i];
    else if (!std::strcmp(argv[i], "--classic")) o->classic = true;
    else if (!std::strcmp(argv[i], "--themed")) o->themed = true;
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &o->width, &o->height) != 2) return false;
    } else return false;
  }
  return true;
}

int MenuState(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return 0;
  int bits = 0;
  UINT sep = GetMenuState(menu, kIdSeparator, MF_BYCOMMAND);
  UINT top = GetMenuState(menu, kIdTopmost, MF_BYCOMMAND);
  UINT roll = GetMenuState(menu, kIdRollup, MF_BYCOMMAND);
  if (sep != UINT(-1)) bits |= kMenuSeparator;
  if (top != UINT(-1)) bits |= kMenuTopmost | ((top & MF_CHECKED) ? kMenuTopmostChecked : 0);
  if (roll != UINT(-1)) bits |= kMenuRollup | ((roll & MF_CHECKED) ? kMenuRollupChecked : 0);
  // The added items close the menu, in their order.
  int count = GetMenuItemCount(menu), pos = count;
  bool atEnd = true;
  for (UINT id : {kIdRollup, kIdTopmost, kIdSeparator}) {
    if (GetMenuState(menu, id, MF_BYCOMMAND) == UINT(-1)) continue;
    atEnd = atEnd && GetMenuItemID(menu, --pos) == id;
  }
  if (atEnd && pos < count) bits |= kMenuAtEnd;
  return bits;
}

LRESULT RegionSize(HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  LRESULT result = 0;
  if (GetWindowRgn(hwnd, rgn) != ERROR) {
    RECT box;
    GetRgnBox(rgn, &box);
    if (box.left == 0 && box.top == 0) result = (box.right << 16) | box.bottom;
    else result = -1;
  }
  DeleteObject(rgn);
  return result;
}

// What the Display settings do on XP: uxtheme's OpenThemeFile (ordinal 2)
// and ApplyTheme (ordinal 4) with Wine's own style, or ApplyTheme without a
// file for the Windows Classic look. Every window is told WM_THEMECHANGED.
void SwitchTheme(bool on) {
  typedef HRESULT(WINAPI * OpenThemeFileFn)(LPCWSTR, LPCWSTR, LPCWSTR, HANDLE*, DWORD);
  typedef HRESULT(WINAPI * ApplyThemeFn)(HANDLE, char*, HWND);
  typedef HRESULT(WINAPI * CloseThemeFileFn)(HANDLE);
  HMODULE ux = LoadLibraryA("uxtheme.dll");
  auto open = ux ? reinterpret_cast<OpenThemeFileFn>(reinterpret_cast<void*>(GetProcAddress(ux, MAKEINTRESOURCEA(2))))
                 : nullptr;
  auto apply = ux ? reinterpret_cast<ApplyThemeFn>(reinterpret_cast<void*>(GetProcAddress(ux, MAKEINTRESOURCEA(4))))
                  : nullptr;
  auto close = ux ? reinterpret_cast<CloseThemeFileFn>(reinterpret_cast<void*>(GetProcAddress(ux, MAKEINTRESOURCEA(3))))
                  : nullptr;
  HRESULT hr = E_NOTIMPL;
  HANDLE file = nullptr;
  char none[] = "";
  if (open && apply && close) {
    if (on) hr = open(L"C:\\windows\\resources\\themes\\light\\light.msstyles", nullptr, nullptr, &file, 0);
    if (!on || SUCCEEDED(hr)) hr = apply(file, none, nullptr);
    if (file) close(file);
  }
  typedef BOOL(WINAPI * IsFn)();
  auto isThemed = ux ? reinterpret_cast<IsFn>(reinterpret_cast<void*>(GetProcAddress(ux, "IsAppThemed"))) : nullptr;
  std::printf("host: visual styles %s (0x%lx), themed %d\n", on ? "on" : "off", (unsigned long)hr,
              isThemed ? isThemed() : -1);
  std::fflush(stdout);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgMenuState:
      return MenuState(hwnd);
    case kMsgRegion:
      return RegionSize(hwnd);
    case kMsgMessageBox:
      MessageBoxA(hwnd, "A message box for the button scenario.", "Button Box", MB_OK);
      return 0;
    case kMsgQuit:
      DestroyWindow(hwnd);
      return 0;
    case kMsgTheme:
      SwitchTheme(wParam != 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateHostWindow(const Options& o) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = "TrvButtonHost";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, o.title, WS_OVERLAPPEDWINDOW, 100, 80, o.width,
                              o.height, nullptr, nullptr, wc.hInstance, nullptr);
  if (hwnd) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o))
    return scn::Fail("usage: scn_button_host [--title T] [--dll PATH] [--size WxH] [--classic] [--themed]");

  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, trv::kBlockSize,
                                      trv::kMappingName);
  bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  auto* block = mapping ? static_cast<trv::SharedBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
  if (!block) return scn::Fail("host: cannot create the shared block");
  if (!existed) hk::FillTestSettings(block);
  if (o.classic) block->bNoXpStyle = 1;

  if (o.themed) LoadLibraryA("uxtheme.dll");
  HMODULE dll = LoadLibraryA(o.dll);
  if (!dll) return scn::Fail("host: cannot load %s (error %lu)", o.dll, GetLastError());
  auto install = trv::hookexports::Bind(dll, trv::hookexports::kInstallMsgHooks);
  auto release = trv::hookexports::Bind(dll, trv::hookexports::kReleaseMsgHooks);
  if (!install || !release) return scn::Fail("host: exports missing");
  if (!install(dll, 0)) return scn::Fail("host: InstallMsgHooks returned null");

  HWND hwnd = CreateHostWindow(o);
  if (!hwnd) return scn::Fail("host: cannot create the window");
  scn::Log("host: ready, window %p", (void*)hwnd);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  release();
  scn::Log("host: hooks released");
  return 0;
}
