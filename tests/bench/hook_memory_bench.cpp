// The private memory a hooked process gains once TrevixH.dll is in it and
// has handled a file dialog and an ordinary window, against a hook library
// that does nothing (NullHook.dll beside this program). The shared block is
// a mapping and does not count; a library's writable pages do (Windows
// charges them to the process as copy-on-write). Wine loads uxtheme into every
// GUI process, so a host gets themed buttons; classic drawing is measured too.
// Wine draws window frames itself, so a plain host has never opened the
// theme's data before the buttons do; on Windows a themed frame has. A third
// pair of hosts draws its own themed frame parts first, to show the buttons'
// own share of the themed figure.
// Prints figures and FIGURE lines for the benchmark table; fails only when it
// cannot run.
//   hook_memory_bench                  (installs the hooks, starts the hosts)
//   hook_memory_bench host <dll name> [themed]  (a process to be hooked; started by the above)
//   hook_memory_bench theme            (a process that draws themed frame parts, without hooks)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IconFile.h"
#include "ScenarioLib.h"
#include "hook_common.h"

#include "BenchClock.h"

namespace {

constexpr int kHostRuns = 9;  // hooked processes per library and drawing
constexpr DWORD kHostExitBias = 0x10000000;  // a host's exit code: bias + gain in KB
constexpr DWORD kHostWaitMs = 60000;         // for a host to get ready, and to end (a busy machine is slow)
const char kHostReady[] = "TrvBenchHostReady";
const char kHostGo[] = "TrvBenchHostGo";

struct Library {
  const char* label;
  std::string path;
  HMODULE module = nullptr;
  trv::hookexports::InstallMsgHooksFn install = nullptr;
  trv::hookexports::ReleaseMsgHooksFn release = nullptr;
};

void Pump(DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

std::string ProgramFolder() {
  char folder[MAX_PATH];
  hk::ProgramFolder(folder);
  return folder;
}

bool Load(Library* lib) {
  lib->module = LoadLibraryA(lib->path.c_str());
  if (!lib->module) return false;
  lib->install = trv::hookexports::Bind(lib->module, trv::hookexports::kInstallMsgHooks);
  lib->release = trv::hookexports::Bind(lib->module, trv::hookexports::kReleaseMsgHooks);
  return lib->install && lib->release;
}

HWND CreatePlainWindow(const char* title, DWORD style) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TrvBenchWindow";
  RegisterClassA(&wc);  // fails harmlessly the second time
  return CreateWindowExA(0, wc.lpszClassName, title, style | WS_VISIBLE, 60, 60, 400, 300, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// Committed private memory plus the writable pages of loaded images (which
// Windows charges to the process as copy-on-write); mappings, the shared
// block among them, are left out.
size_t PrivateBytes() {
  const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  size_t total = 0;
  MEMORY_BASIC_INFORMATION mi;
  for (const char* p = nullptr; VirtualQuery(p, &mi, sizeof mi) == sizeof mi;) {
    if (mi.State == MEM_COMMIT &&
        (mi.Type == MEM_PRIVATE || (mi.Type == MEM_IMAGE && (mi.Protect & writable))))
      total += mi.RegionSize;
    const char* next = static_cast<const char*>(mi.BaseAddress) + mi.RegionSize;
    if (next <= p) break;
    p = next;
  }
  return total;
}

// Under Wine a hooked library arrives in a running thread with the first
// message it takes from its queue, not with the messages it sends itself.
void PostAndPump(HWND hwnd) {
  PostMessageA(hwnd, WM_NULL, 0, 0);
  Pump(50);
}

// What a themed frame does in a Windows process: the window theme's data
// opened (and kept) and its caption and minimise-button images drawn.
void DrawOwnThemedFrameParts(HWND hwnd) {
  typedef HANDLE(WINAPI * OpenFn)(HWND, LPCWSTR);
  typedef HRESULT(WINAPI * DrawFn)(HANDLE, HDC, int, int, const RECT*, const RECT*);
  HMODULE ux = LoadLibraryA("uxtheme.dll");
  auto open = reinterpret_cast<OpenFn>(reinterpret_cast<void*>(GetProcAddress(ux, "OpenThemeData")));
  auto draw = reinterpret_cast<DrawFn>(reinterpret_cast<void*>(GetProcAddress(ux, "DrawThemeBackground")));
  HANDLE theme = open && draw ? open(hwnd, L"WINDOW") : nullptr;
  if (!theme) return;
  const int kCaption = 1, kMinButton = 15;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 30);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT caption = {0, 0, 400, 30}, button = {300, 4, 322, 26};
  draw(theme, dc, kCaption, 1, &caption, nullptr);
  draw(theme, dc, kMinButton, 1, &button, nullptr);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// The hooked process: its windows are up before the hooks come, so that the
// gain is what the library's arrival and work add. Exit code: kHostExitBias
// plus the gain, or 2 to 5 for the step that failed.
int RunHost(const char* dllName, bool ownThemedFrame) {
  GetStockObject(WHITE_BRUSH);  // gdi32 is in every GUI process before any hook library
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, kHostReady);
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, kHostGo);
  if (!ready || !go) return 2;
  HWND windows[] = {hk::CreateFileDialogLookalike("bench: file dialog", 800, 560),
                    CreatePlainWindow("bench: ordinary window", WS_OVERLAPPEDWINDOW)};
  if (!windows[0] || !windows[1]) return 3;
  if (ownThemedFrame) DrawOwnThemedFrameParts(windows[0]);
  Pump(300);
  if (GetModuleHandleA(dllName)) return 4;
  size_t before = PrivateBytes();
  SetEvent(ready);
  while (MsgWaitForMultipleObjects(1, &go, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) Pump(0);
  PostAndPump(windows[0]);
  for (int i = 0; i < 20; ++i) {
    for (HWND w : windows) {
      SendMessageA(w, WM_NCACTIVATE, i % 2, 0);
      SendMessageA(w, WM_NCPAINT, 1, 0);
    }
    Pump(10);
  }
  Pump(200);
  if (!GetModuleHandleA(dllName)) return 5;
  long gainKb = long((long long)(PrivateBytes()) - (long long)(before)) / 1024;
  return int(kHostExitBias + DWORD(gainKb));
}

// Wine's share of the themed figure, in a process like the hosts without any
// hook library: what drawing its first themed frame parts adds.
int RunThemeHost() {
  GetStockObject(WHITE_BRUSH);
  HWND windows[] = {hk::CreateFileDialogLookalike("bench: file dialog", 800, 560),
                    CreatePlainWindow("bench: ordinary window", WS_OVERLAPPEDWINDOW)};
  if (!windows[0] || !windows[1]) return 3;
  Pump(300);
  size_t before = PrivateBytes();
  DrawOwnThemedFrameParts(windows[0]);
  Pump(200);
  long gainKb = long((long long)(PrivateBytes()) - (long long)(before)) / 1024;
  return int(kHostExitBias + DWORD(gainKb));
}

bool ThemeGain(double* gainKb) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  scn::Process host;
  DWORD code = 1;
  if (!scn::StartProcess(std::string("\"") + self + "\" theme", nullptr, &host)) return false;
  if (!scn::WaitProcess(host, kHostWaitMs, &code)) scn::KillProcess(host);
  scn::CloseProcess(host);
  if (code < kHostExitBias / 2) {
    std::printf("theme host: exit code %lu\n", code);
    return false;
  }
  *gainKb = double(int32_t(code - kHostExitBias));
  return true;
}

// Starts a host, hooks it with the library once its windows are up, and
// returns its gain in KB; false when the host failed.
bool HostGain(Library& lib, double* gainKb, bool ownThemedFrame = false) {
  HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, kHostReady);
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, kHostGo);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const char* name = std::strrchr(lib.path.c_str(), '\\');
  std::string command = std::string("\"") + self + "\" host " + (name ? name + 1 : lib.path.c_str()) +
                        (ownThemedFrame ? " themed" : "");
  scn::Process host;
  bool ok = scn::StartProcess(command, nullptr, &host) && WaitForSingleObject(ready, kHostWaitMs) == WAIT_OBJECT_0;
  if (ok) ok = lib.install(lib.module, 0) != nullptr;
  SetEvent(go);
  DWORD code = 1;
  if (!scn::WaitProcess(host, kHostWaitMs, &code)) scn::KillProcess(host);
  if (ok) lib.release();
  scn::CloseProcess(host);
  CloseHandle(ready);
  CloseHandle(go);
  if (!ok || code < kHostExitBias / 2) {
    std::printf("hooked process: %s, exit code %lu\n", ok ? "ended" : "not ready or not hooked", code);
    return false;
  }
  *gainKb = double(int32_t(code - kHostExitBias));
  return true;
}

int RunController() {
  HANDLE mapping;
  trv::SharedBlock* block = hk::CreateBlock(&mapping);
  if (!block) return scn::Fail("memory bench: cannot create the shared block");
  // The icon files Trevix puts into the image areas at its start.
  trv::ReadIconFile("C:\\Trevalis\\favorite.ico", block->buttonImages[trv::IMG_FAVORITES], trv::kImageAreaSize);
  trv::ReadIconFile("C:\\Trevalis\\recent.ico", block->buttonImages[trv::IMG_RECENT], trv::kImageAreaSize);
  Library libs[2];
  libs[0].label = "TrevixH.dll";
  libs[0].path = "C:\\Trevalis\\TrevixH.dll";
  libs[1].label = "NullHook.dll";
  libs[1].path = ProgramFolder() + "NullHook.dll";
  for (Library& lib : libs)
    if (!Load(&lib)) return scn::Fail("memory bench: cannot load %s", lib.path.c_str());

  // Each run hooks five processes, the do-nothing library's first in every
  // other run; a run's ratios pair the processes of the same kind.
  std::vector<double> themed, classic, base, themedFrame, baseFrame, theme;
  for (int run = 0; run < kHostRuns; ++run) {
    double kb[5];
    bool ok = true;
    for (int side = 0; side < 2 && ok; ++side) {
      block->bNoXpStyle = 0;
      if ((side == 0) == BaselineFirst(run)) {
        ok = HostGain(libs[1], &kb[1]) && HostGain(libs[1], &kb[4], true);
      } else {
        ok = HostGain(libs[0], &kb[0]) && HostGain(libs[0], &kb[3], true);
        block->bNoXpStyle = 1;
        ok = ok && HostGain(libs[0], &kb[2]);
      }
    }
    double themeKb;
    if (!ok || !ThemeGain(&themeKb)) return scn::Fail("memory bench: a hooked process failed");
    theme.push_back(themeKb);
    themed.push_back(kb[0]);
    base.push_back(kb[1]);
    classic.push_back(kb[2]);
    themedFrame.push_back(kb[3]);
    baseFrame.push_back(kb[4]);
  }
  SYSTEM_INFO si;
  GetSystemInfo(&si);
  std::printf("Private memory a hooked process gains (median of %d processes each, in pages of %lu KB):\n",
              kHostRuns, si.dwPageSize / 1024);
  std::printf("  TrevixH.dll %.0f KB themed, %.0f KB classic; do-nothing hook library %.0f KB\n", Median(themed),
              Median(classic), Median(base));
  std::printf("  in a process that drew its own themed frame parts first: TrevixH.dll %.0f KB themed,\n"
              "  do-nothing hook library %.0f KB\n", Median(themedFrame), Median(baseFrame));
  std::printf("NOTE (f) memory is counted in whole pages of %lu KB (committed private and writable image pages)\n",
              si.dwPageSize / 1024);
  PrintFigure("mem_gain_themed", themed, base, "KB", kHostRuns);
  PrintFigure("mem_gain_themed_in_themed_process", themedFrame, baseFrame, "KB", kHostRuns);
  PrintFigure("mem_gain_classic", classic, base, "KB", kHostRuns);
  PrintFigure("wine_theme_data", theme, "KB", kHostRuns);
  std::printf("NOTE (f) Wine draws frames without the theme: in such a process our buttons are the first\n"
              "NOTE     themed drawing, and the themed figure carries theme data Wine loads then (%.0f KB when\n"
              "NOTE     a process draws its own frame parts; a themed Windows process holds it already)\n",
              Median(theme));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && !std::strcmp(argv[1], "theme")) return RunThemeHost();
  if (argc >= 3 && !std::strcmp(argv[1], "host"))
    return RunHost(argv[2], argc >= 4 && !std::strcmp(argv[3], "themed"));
  return RunController();
}
