// The cost per message of TrevixH's hooks against a do-nothing hook library
// of the same shape (NullHook.dll), for a window the library leaves alone:
// messages sent to it (the call-window-return hook) and messages posted to it
// and taken from the queue (the get-message hook), with the settings that make
// the get-message hook look hardest (a hot key, click-to-navigate on with a
// live window of another process as the last file dialog).
//
// Wine's hook dispatch is nearly all of a hooked message's cost, so three
// kinds of figures, each in rounds that alternate the two libraries:
//   msg_* / getmsg_*  a message through TrevixH's hooks against the do-nothing hooks;
//   proc_*            our hook procedure alone, called in-process with its call
//                     to the next hook taken out, minus the do-nothing procedure,
//                     against the cost of the message through the do-nothing hooks;
//   ns_*              the same procedure's own cost in nanoseconds per message,
//                     judged on its own (a ratio to Wine's dispatch is blind to it);
//   wine_*            Wine's own share: the do-nothing hooks against no hooks.
// Prints FIGURE lines for the benchmark table. Not a test: nothing fails on a
// slow figure.
//   hook_message_bench <TrevixH.dll> <NullHook.dll> [--rounds N]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "HookExports.h"
#include "SharedBlock.h"

#include "BenchClock.h"
#include "HookImports.h"

namespace {

typedef LRESULT(WINAPI* NextHookFn)(HHOOK, int, WPARAM, LPARAM);

constexpr double kWindowMs = 40;  // one library and one message in one round
constexpr double kDirectMs = 15;  // one procedure called directly, per message and round
constexpr WPARAM kHotKey = VK_F2;

enum Path { SENT, POSTED };

struct Message {
  Path path;
  UINT msg;
  WPARAM wParam;
  const char* key;  // figure key without its prefix
};
const Message kMessages[] = {
    {SENT, WM_USER + 7, 0, "WM_USER"},             // not looked at
    {SENT, WM_COMMAND, 0, "WM_COMMAND"},           // looked at: the window is known as not ours
    {POSTED, WM_USER + 7, 0, "WM_USER"},           // not looked at
    {POSTED, WM_KEYDOWN, 'A', "WM_KEYDOWN"},       // a key that is no hot key
    {POSTED, WM_KEYDOWN, kHotKey, "hot_key"},      // the hot key, in a window without buttons
    {POSTED, WM_MOUSEMOVE, 0, "WM_MOUSEMOVE"},     // one property read
    {POSTED, WM_LBUTTONDOWN, 0, "WM_LBUTTONDOWN"}, // click-to-navigate finds nothing to send
};
constexpr int kCount = sizeof kMessages / sizeof kMessages[0];

// Microseconds per message: the median of the messages of a window of `ms`
// milliseconds, each timed on its own, so that the few a busy machine delays
// do not count.
double PerMessage(HWND w, const Message& m, double ms) {
  std::vector<double> each;
  MSG msg;
  for (double start = Micros(), t0 = start; t0 - start < ms * 1e3;) {
    if (m.path == SENT) {
      SendMessageA(w, m.msg, m.wParam, 0);
    } else {
      PostMessageA(w, m.msg, m.wParam, 0);
      PeekMessageA(&msg, w, 0, 0, PM_REMOVE);
    }
    double t1 = Micros();
    each.push_back(t1 - t0);
    t0 = t1;
  }
  return Median(each);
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

struct Library {
  const char* path;
  HMODULE module = nullptr;
  trv::hookexports::InstallMsgHooksFn install = nullptr;
  trv::hookexports::ReleaseMsgHooksFn release = nullptr;
  HOOKPROC callWndRet = nullptr, getMsg = nullptr;
  void** nextHook = nullptr;  // its import of CallNextHookEx
  void* realNextHook = nullptr;

  bool Load() {
    module = LoadLibraryA(path);
    if (!module) return false;
    install = trv::hookexports::Bind(module, trv::hookexports::kInstallMsgHooks);
    release = trv::hookexports::Bind(module, trv::hookexports::kReleaseMsgHooks);
    callWndRet = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(module, trv::hookexports::kCallWndRetProc)));
    getMsg = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(module, trv::hookexports::kGetMsgProc)));
    nextHook = bench::ImportSlot(module, "user32.dll", "CallNextHookEx");
    return install && release && callWndRet && getMsg && nextHook;
  }

  // The procedures end in CallNextHookEx, a round trip to the Wine server;
  // while the slot points elsewhere a direct call costs only their own work.
  void CutNextHook(bool cut) { bench::CutNextHook(nextHook, &realNextHook, cut); }
};

// Microseconds per direct call of the library's procedure for the message.
double PerDirectCall(const Library& lib, HWND w, const Message& m) {
  double start = Millis(), elapsed = 0;
  long done = 0;
  while (elapsed < kDirectMs) {
    for (int i = 0; i < 100; ++i) {
      if (m.path == SENT) {
        CWPRETSTRUCT ret = {0, 0, m.wParam, m.msg, w};
        lib.callWndRet(HC_ACTION, 0, reinterpret_cast<LPARAM>(&ret));
      } else {
        MSG msg = {w, m.msg, m.wParam, 0, GetTickCount(), {10, 10}};
        lib.getMsg(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
      }
    }
    done += 100;
    elapsed = Millis() - start;
  }
  return elapsed * 1e3 / double(done);
}

struct Series {
  std::vector<double> none, null, ours, nullProc, oursProc;
};

// One library's part of a round: its hooks installed, every message through
// them; with ours installed (its procedures act only then), both procedures
// called directly as well, alternating.
bool MeasureWith(Library& lib, Library& other, bool ours, HWND w, int round, Series (&s)[kCount]) {
  if (!lib.install(lib.module, 0)) {
    std::printf("cannot install the hooks of %s\n", lib.path);
    return false;
  }
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  for (int m = 0; m < kCount; ++m) (ours ? s[m].ours : s[m].null).push_back(PerMessage(w, kMessages[m], kWindowMs));
  if (ours) {
    Library* first = BaselineFirst(round) ? &other : &lib;
    Library* second = first == &lib ? &other : &lib;
    lib.CutNextHook(true);
    other.CutNextHook(true);
    for (int m = 0; m < kCount; ++m) {
      double a = PerDirectCall(*first, w, kMessages[m]);
      double b = PerDirectCall(*second, w, kMessages[m]);
      s[m].oursProc.push_back(first == &lib ? a : b);
      s[m].nullProc.push_back(first == &lib ? b : a);
    }
    lib.CutNextHook(false);
    other.CutNextHook(false);
  }
  lib.release();
  Pump();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::printf("usage: hook_message_bench <TrevixH.dll> <NullHook.dll> [--rounds N]\n");
    return 1;
  }
  int rounds = 30;
  if (argc == 5 && !std::strcmp(argv[3], "--rounds")) rounds = std::max(2, std::atoi(argv[4]));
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

  Library ours, null;
  ours.path = argv[1];
  null.path = argv[2];
  if (!ours.Load() || !null.Load()) {
    std::printf("cannot load %s or %s with their exports and imports\n", argv[1], argv[2]);
    return 1;
  }
  HWND w = CreateUnhandledWindow();
  Pump();
  Series s[kCount];
  for (int round = 0; round < rounds; ++round) {
    for (int m = 0; m < kCount; ++m) s[m].none.push_back(PerMessage(w, kMessages[m], kWindowMs / 4));
    bool ok = BaselineFirst(round)
                  ? MeasureWith(null, ours, false, w, round, s) && MeasureWith(ours, null, true, w, round, s)
                  : MeasureWith(ours, null, true, w, round, s) && MeasureWith(null, ours, false, w, round, s);
    if (!ok) return 1;
    if (round == 0 && Property(w) != -1) std::printf("note: the window was not examined (property %d)\n", Property(w));
  }

  std::printf("Microseconds per message to a window the hook library leaves alone, median of %d rounds:\n", rounds);
  std::printf("  %-6s %-15s %10s %10s %10s %12s %12s\n", "path", "message", "no hooks", "do-nothing", "TrevixH",
              "proc alone", "do-nothing");
  for (int m = 0; m < kCount; ++m)
    std::printf("  %-6s %-15s %10.2f %10.2f %10.2f %12.4f %12.4f\n", kMessages[m].path == SENT ? "sent" : "posted",
                kMessages[m].key, Median(s[m].none), Median(s[m].null), Median(s[m].ours), Median(s[m].oursProc),
                Median(s[m].nullProc));
  std::printf("(proc alone: the hook procedure called directly without its call to the next hook)\n");
  for (int m = 0; m < kCount; ++m) {
    const Series& x = s[m];
    char key[64];
    std::snprintf(key, sizeof key, "%s_%s", kMessages[m].path == SENT ? "msg" : "getmsg", kMessages[m].key);
    PrintFigure(key, x.ours, x.null, "us", rounds);
    std::vector<double> added, addedNs;
    for (size_t i = 0; i < x.oursProc.size(); ++i) {
      added.push_back(x.oursProc[i] - x.nullProc[i]);
      addedNs.push_back(added.back() * 1e3);
    }
    const char* path = kMessages[m].path == SENT ? "msg" : "getmsg";
    std::snprintf(key, sizeof key, "proc_%s_%s", path, kMessages[m].key);
    PrintFigure(key, added, x.null, "us", rounds);
    std::snprintf(key, sizeof key, "ns_%s_%s", path, kMessages[m].key);
    PrintFigure(key, addedNs, "ns", rounds);
  }
  // Wine's share, for the messages no hook procedure looks at.
  PrintFigure("wine_hooks_sent", s[0].null, s[0].none, "us", rounds);
  PrintFigure("wine_hooks_posted", s[2].null, s[2].none, "us", rounds);
  DestroyWindow(w);
  return 0;
}
