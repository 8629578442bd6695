// Posted messages per second through the get-message hook, to a window the
// hook library leaves alone, with TrevixH's hooks installed against a
// do-nothing hook library of the same shape. The settings are those that
// make the hook look hardest at such a window: a hot key set, click-to-navigate
// on with a live file-dialog handle in another process. Prints the figures
// (FIGURE lines for the benchmark table). Not a test: nothing fails on a slow figure.
//   bench_msghook <TrevixH.dll> <NullHook.dll>
#include <windows.h>

#include <cstdio>

#include "SharedBlock.h"

namespace {

typedef void*(WINAPI* InstallFn)(HINSTANCE, DWORD);
typedef void(WINAPI* ReleaseFn)();

constexpr int kRounds = 6;
constexpr int kBatch = 1000;
constexpr double kRoundSeconds = 0.3;
constexpr WPARAM kHotKey = VK_F2;

struct Message {
  UINT msg;
  WPARAM wParam;
  const char* name;
};
const Message kMessages[] = {
    {WM_USER + 7, 0, "WM_USER"},             // not looked at
    {WM_KEYDOWN, 'A', "WM_KEYDOWN"},         // a key that is no hot key
    {WM_KEYDOWN, kHotKey, "hot_key"},        // the hot key, in a window without buttons
    {WM_MOUSEMOVE, 0, "WM_MOUSEMOVE"},       // one property read
    {WM_LBUTTONDOWN, 0, "WM_LBUTTONDOWN"},   // click-to-navigate finds nothing to send
};
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];

double Now() {
  static LARGE_INTEGER freq;
  if (!freq.QuadPart) QueryPerformanceFrequency(&freq);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / double(freq.QuadPart);
}

// Each message is posted and taken with PM_REMOVE, the way the hook sees it.
double MessagesPerSecond(HWND w, const Message& m) {
  double start = Now(), elapsed = 0;
  long taken = 0;
  MSG msg;
  while (elapsed < kRoundSeconds) {
    for (int i = 0; i < kBatch; ++i) PostMessageA(w, m.msg, m.wParam, 0);
    while (PeekMessageA(&msg, w, 0, 0, PM_REMOVE)) ++taken;
    elapsed = Now() - start;
  }
  return taken / elapsed;
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// A visible tool window: the library examines it once and leaves it alone.
HWND CreateUnhandledWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TrvBenchMsgHook";
  RegisterClassA(&wc);
  return CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                         300, 200, nullptr, nullptr, wc.hInstance, nullptr);
}

bool Measure(const char* path, HWND w, double (&best)[kMessageCount]) {
  HMODULE dll = LoadLibraryA(path);
  auto install = reinterpret_cast<InstallFn>(GetProcAddress(dll, "InstallMsgHooks"));
  auto release = reinterpret_cast<ReleaseFn>(GetProcAddress(dll, "ReleaseMsgHooks"));
  if (!install || !release || !install(dll, 0)) {
    std::printf("cannot install the hooks of %s\n", path);
    return false;
  }
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  for (int m = 0; m < kMessageCount; ++m) {
    double rate = MessagesPerSecond(w, kMessages[m]);
    if (rate > best[m]) best[m] = rate;
  }
  release();
  FreeLibrary(dll);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: bench_msghook <TrevixH.dll> <NullHook.dll>\n");
    return 1;
  }
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, trv::kBlockSize,
                                      trv::kMappingName);
  auto* block = static_cast<trv::SharedBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!block) return 1;
  trv::InitNewBlock(block);
  block->DisplayButtons = trv::DB_DEFAULT;
  block->wFavKey = kHotKey;
  block->wFavMod = 2;
  block->nWantClickDir = 1;
  // Stands in for a file dialog of another process: the desktop window is the shell's.
  HWND other = GetDesktopWindow();
  DWORD otherProcess = 0;
  GetWindowThreadProcessId(other, &otherProcess);
  if (otherProcess == GetCurrentProcessId()) std::printf("note: the desktop window is this process's own\n");
  block->hwndLastDialog = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(other));

  HWND w = CreateUnhandledWindow();
  Pump();
  double none[kMessageCount] = {}, ours[kMessageCount] = {}, null[kMessageCount] = {};
  for (int m = 0; m < kMessageCount; ++m) none[m] = MessagesPerSecond(w, kMessages[m]);
  for (int round = 0; round < kRounds; ++round)
    if (!Measure(argv[2], w, null) || !Measure(argv[1], w, ours)) return 1;
  std::printf("Posted messages per second through the get-message hook, window left alone (best of %d):\n",
              kRounds);
  std::printf("  %-15s %12s %12s %12s %8s\n", "message", "no hooks", "null hooks", "TrevixH", "ratio");
  for (int m = 0; m < kMessageCount; ++m)
    std::printf("  %-15s %12.0f %12.0f %12.0f %8.3f\n", kMessages[m].name, none[m], null[m], ours[m],
                null[m] / ours[m]);
  std::printf("ratio = time per message with TrevixH / with the null hooks\n");
  for (int m = 0; m < kMessageCount; ++m)
    std::printf("FIGURE getmsg_%s %.2f %.2f us\n", kMessages[m].name, 1e6 / ours[m], 1e6 / null[m]);
  DestroyWindow(w);
  return 0;
}
