// Messages per second sent to a window that the hook library does not
// handle, with TrevixH's hooks installed against a do-nothing hook library of
// the same shape. Prints the figures and the ratio of the times per message
// (target: at most 1.10). Not a test: nothing fails on a slow figure.
//   hook_message_bench <TrevixH.dll> <NullHook.dll>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "SharedBlock.h"

namespace {

typedef void*(WINAPI* InstallFn)(HINSTANCE, DWORD);
typedef void(WINAPI* ReleaseFn)();

constexpr int kRounds = 8;
constexpr int kBatch = 2000;
constexpr double kRoundSeconds = 0.3;

struct Message {
  UINT msg;
  const char* name;
};
// One message the library passes on untouched, one it looks up the window's
// property for.
const Message kMessages[] = {{WM_USER + 7, "WM_USER"}, {WM_COMMAND, "WM_COMMAND"}};
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];

double Now() {
  static LARGE_INTEGER freq;
  if (!freq.QuadPart) QueryPerformanceFrequency(&freq);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / double(freq.QuadPart);
}

double MessagesPerSecond(HWND w, UINT msg) {
  double start = Now(), elapsed = 0;
  long sent = 0;
  while (elapsed < kRoundSeconds) {
    for (int i = 0; i < kBatch; ++i) SendMessageA(w, msg, 0, 0);
    sent += kBatch;
    elapsed = Now() - start;
  }
  return sent / elapsed;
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
  wc.lpszClassName = "TrvBenchTool";
  RegisterClassA(&wc);
  return CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                         300, 200, nullptr, nullptr, wc.hInstance, nullptr);
}

int Property(HWND w) {
  ATOM atom = GlobalFindAtomA(trv::kPropAtom);
  return atom ? int(reinterpret_cast<INT_PTR>(GetPropA(w, MAKEINTATOM(atom)))) : 0;
}

// Installs a library's hooks, measures every message, releases them.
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
    double rate = MessagesPerSecond(w, kMessages[m].msg);
    if (rate > best[m]) best[m] = rate;
  }
  release();
  FreeLibrary(dll);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: hook_message_bench <TrevixH.dll> <NullHook.dll>\n");
    return 1;
  }
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, trv::kBlockSize,
                                      trv::kMappingName);
  auto* block = static_cast<trv::SharedBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!block) return 1;
  trv::InitNewBlock(block);
  block->DisplayButtons = trv::DB_DEFAULT;

  HWND w = CreateUnhandledWindow();
  Pump();
  double none[kMessageCount] = {}, ours[kMessageCount] = {}, null[kMessageCount] = {};
  for (int m = 0; m < kMessageCount; ++m) none[m] = MessagesPerSecond(w, kMessages[m].msg);
  for (int round = 0; round < kRounds; ++round) {
    if (!Measure(argv[2], w, null) || !Measure(argv[1], w, ours)) return 1;
    if (round == 0 && Property(w) != -1) std::printf("note: the window was not examined (property %d)\n", Property(w));
  }
  std::printf("Messages per second to a window the hook library leaves alone (best of %d):\n", kRounds);
  std::printf("  %-11s %12s %12s %12s %8s\n", "message", "no hooks", "null hooks", "TrevixH", "ratio");
  for (int m = 0; m < kMessageCount; ++m)
    std::printf("  %-11s %12.0f %12.0f %12.0f %8.3f\n", kMessages[m].name, none[m], null[m], ours[m], null[m] / ours[m]);
  std::printf("ratio = time per message with TrevixH / with the null hooks (target <= 1.10)\n");
  // For the benchmark table: microseconds per message, TrevixH and the null hooks.
  for (int m = 0; m < kMessageCount; ++m)
    std::printf("FIGURE msg_%s %.2f %.2f us\n", kMessages[m].name, 1e6 / ours[m], 1e6 / null[m]);
  DestroyWindow(w);
  return 0;
}
