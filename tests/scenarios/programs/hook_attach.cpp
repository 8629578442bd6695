// Installs and releases the hooks itself, as the control program does, and
// checks the library's attach and release: a passive copy without a block,
// InstallMsgHooks twice, ReleaseMsgHooks waiting (a while) for busyCount and sweeping
// the calling process's windows only, and the themed flag taken after attach.
// Runs without the harness; the suites Unload and Owner run next to one: Unload
// loses the harness's hooks before it unloads the library, Owner sets its own
// while the harness still has its.
//   hook_attach <path of TrevixH.dll> [Attach|Theme|Unload|Owner]
// Exit code 0 when every check held.
#include <windows.h>

#include <string>

#include "../../wine/wtest.h"
#include "ScenarioLib.h"
#include "hook_common.h"

using trv::WindowSlot;

namespace {

const char* g_dllPath;
char g_folder[MAX_PATH];

struct Library {
  HMODULE dll = nullptr;
  trv::hookexports::InstallMsgHooksFn install = nullptr;
  trv::hookexports::ReleaseMsgHooksFn release = nullptr;
  Library() {
    dll = LoadLibraryA(g_dllPath);
    install = trv::hookexports::Bind(dll, trv::hookexports::kInstallMsgHooks);
    release = trv::hookexports::Bind(dll, trv::hookexports::kReleaseMsgHooks);
    if (!install || !release) wtest::Fail(__FILE__, __LINE__, "TrevixH.dll and its exports");
  }
  ~Library() { FreeLibrary(dll); }
};

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Polls with our own messages handled: the hooks work on our windows here.
template <typename Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = hk::kWaitMs) {
  return hk::WaitFor([&] {
    Pump();
    return pred();
  }, timeoutMs);
}

// True when `thread` ends within timeoutMs, our messages handled meanwhile
// (the release sweep sends to our windows from its thread).
bool PumpUntilEnded(HANDLE thread, DWORD timeoutMs) {
  return PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, timeoutMs);
}

// True when `thread` ends within timeoutMs exactly: to show that the release
// waits for a raised busy count, which it does for a fixed time of its own.
bool EndsWithinUnscaled(HANDLE thread, DWORD timeoutMs) {
  return hk::WaitForUnscaled([&] {
    Pump();
    return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
  }, timeoutMs);
}

HWND ShowPlainWindow(const char* title) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "TrvAttachPlain";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 300,
                           nullptr, nullptr, wc.hInstance, nullptr);
  Pump();
  return w;
}

WindowSlot* SlotOf(trv::SharedBlock* b, HWND hwnd) { return trv::SlotAt(b, hk::PropertyOf(hwnd)); }

bool HasAddedMenuItems(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  return GetMenuState(menu, 0xD210, MF_BYCOMMAND) != static_cast<UINT>(-1) ||
         GetMenuState(menu, 0xD220, MF_BYCOMMAND) != static_cast<UINT>(-1) ||
         GetMenuState(menu, 0xD20F, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

bool HasRegion(HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(hwnd, rgn);
  DeleteObject(rgn);
  return kind != ERROR;
}

DWORD WINAPI ReleaseThread(LPVOID release) {
  reinterpret_cast<trv::hookexports::ReleaseMsgHooksFn>(release)();
  return 0;
}

HANDLE StartRelease(const Library& lib) {
  return CreateThread(nullptr, 0, ReleaseThread, reinterpret_cast<LPVOID>(lib.release), 0, nullptr);
}

// A fixture window of another process, once the library there gave it a
// slot; null when it did not within the wait.
HWND StartForeignWindow(trv::SharedBlock* block, scn::Process* other) {
  if (!scn::StartProcess("\"" + std::string(g_folder) + "hook_fixture.exe\" plain", nullptr, other))
    return nullptr;
  scn::WindowQuery q;
  q.title = "fx:plain";
  q.processId = other->id;
  HWND foreign = scn::WaitForTopWindow(q, hk::kWaitMs);
  return foreign && hk::WaitFor([&] { return SlotOf(block, foreign) != nullptr; }) ? foreign : nullptr;
}

int OwnSlots(const trv::SharedBlock* b) {
  int n = 0;
  for (const WindowSlot& s : b->slots) n += s.hwnd && s.dwProcessId == GetCurrentProcessId();
  return n;
}

// The test's own block; the block of the run before may live on in the
// desktop's process, and is then taken with the test's settings.
trv::SharedBlock* TestBlock(HANDLE* mapping) {
  trv::SharedBlock* own = hk::CreateBlock(mapping);
  if (!own && (own = hk::OpenBlock())) hk::FillTestSettings(own);
  return own;
}

}  // namespace

WTEST(Attach, WithoutABlockTheCopyStaysPassive) {
  Library lib;
  WCHECK(lib.install(lib.dll, 0) == nullptr);
  HWND w = ShowPlainWindow("passive");
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  WCHECK_EQ(hk::PropertyOf(w), 0);
  lib.release();
  DestroyWindow(w);
}

WTEST(Attach, InstallTwiceReleaseWaitsAndSweepsThisProcess) {
  HANDLE mapping;
  trv::SharedBlock* own = TestBlock(&mapping);
  WCHECK(own != nullptr);
  if (!own) return;
  Library lib;
  auto* block = static_cast<trv::SharedBlock*>(lib.install(lib.dll, 0));
  WCHECK(block != nullptr);
  WCHECK(lib.install(lib.dll, 0) == block);
  if (!block) return;
  own->nPixelsLeft = 7;
  WCHECK_EQ(block->nPixelsLeft, 7);  // the same bytes through both views

  scn::Process other;
  HWND foreign = StartForeignWindow(block, &other);
  WCHECK(foreign != nullptr);

  HWND w = ShowPlainWindow("own window");
  WCHECK(PumpUntil([&] { return SlotOf(block, w) && SlotOf(block, w)->active; }));
  WCHECK(PumpUntil([&] { return HasAddedMenuItems(w); }));
  PostMessageA(w, WM_SYSCOMMAND, 0xD220, 0);  // roll it up through the system-menu command
  WCHECK(PumpUntil([&] { return SlotOf(block, w) && SlotOf(block, w)->nRolledHeight != 0; }));
  WCHECK(HasRegion(w));

  block->busyCount = 1;  // a menu is up somewhere
  HANDLE thread = StartRelease(lib);
  WCHECK(!EndsWithinUnscaled(thread, 2500));
  block->busyCount = 0;
  WCHECK(PumpUntilEnded(thread, 3000));
  CloseHandle(thread);

  WCHECK_EQ(OwnSlots(block), 0);
  WCHECK_EQ(hk::PropertyOf(w), 0);
  WCHECK(!HasRegion(w));
  WCHECK(!HasAddedMenuItems(w));
  WindowSlot* kept = SlotOf(block, foreign);  // another process's slot stays
  WCHECK(kept && kept->hwnd == hk::HandleValue(foreign));

  // A count that never drops (its process was killed) holds the release up
  // only a few seconds.
  WCHECK(lib.install(lib.dll, 0) == block);
  block->busyCount = 1;
  HANDLE stuck = StartRelease(lib);
  WCHECK(!EndsWithinUnscaled(stuck, 2500));
  WCHECK(PumpUntilEnded(stuck, 6000));
  CloseHandle(stuck);

  // Counts that cannot be real do not hold the release up.
  for (int32_t junk : {-1, -100000, 100000}) {
    WCHECK(lib.install(lib.dll, 0) == block);
    block->busyCount = junk;
    HANDLE t = StartRelease(lib);
    WCHECK(PumpUntilEnded(t, 500));
    CloseHandle(t);
  }
  block->busyCount = 0;
  DestroyWindow(w);
  PostMessageA(foreign, WM_CLOSE, 0, 0);
  DWORD code;
  WCHECK(scn::WaitProcess(other, hk::kWaitMs, &code));
  scn::CloseProcess(other);
}

// The release takes this process's windows back to plain; hooks set again
// give them their buttons back at once, a dialog without a file box (the
// control window is one) as well as a plain window, with no repaint or
// activation from outside.
WTEST(Attach, InstallAgainGivesThisProcessesShownWindowsTheirButtons) {
  HANDLE mapping;
  trv::SharedBlock* own = TestBlock(&mapping);
  WCHECK(own != nullptr);
  if (!own) return;
  Library lib;
  auto* block = static_cast<trv::SharedBlock*>(lib.install(lib.dll, 0));
  WCHECK(block != nullptr);
  if (!block) return;
  HWND plain = ShowPlainWindow("plain, toggled");
  HWND dialog = CreateWindowExA(0, "#32770", "dialog, toggled", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                200, 200, 400, 250, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  WCHECK(dialog != nullptr);
  auto shows = [&](HWND w) {
    WindowSlot* s = SlotOf(block, w);
    return s && s->active && s->btnKind[0] == trv::BTN_TOPMOST && s->btnKind[1] == trv::BTN_ROLLUP;
  };
  // Shown after the first install, so both had a frame repaint with the hooks in.
  WCHECK(PumpUntil([&] { return shows(plain) && shows(dialog); }));

  lib.release();
  WCHECK_EQ(hk::PropertyOf(plain), 0);
  WCHECK_EQ(hk::PropertyOf(dialog), 0);
  WCHECK(lib.install(lib.dll, 0) == block);
  WCHECK(PumpUntil([&] { return shows(plain); }, 3000));
  WCHECK(PumpUntil([&] { return shows(dialog); }, 3000));
  WCHECK(PumpUntil([&] { return HasAddedMenuItems(dialog); }, 3000));

  // A hidden window is left for its own first show.
  ShowWindow(plain, SW_HIDE);
  lib.release();
  WCHECK(lib.install(lib.dll, 0) == block);
  WCHECK(PumpUntil([&] { return shows(dialog); }, 3000));
  WCHECK_EQ(hk::PropertyOf(plain), 0);
  lib.release();
  DestroyWindow(dialog);
  DestroyWindow(plain);
}

// In a process that has not loaded the theme library, attaching leaves it
// unloaded, and a host that loads it afterwards gets themed buttons (which
// are narrower than classic ones). Runs in a process of its own.
WTEST(Theme, ThemeLibraryLoadedAfterOursGivesThemedButtons) {
  WCHECK(GetModuleHandleA("uxtheme.dll") == nullptr);
  HANDLE mapping;
  trv::SharedBlock* own = TestBlock(&mapping);
  WCHECK(own != nullptr);
  if (!own) return;
  Library lib;
  WCHECK(GetModuleHandleA("uxtheme.dll") == nullptr);
  typedef BOOL(WINAPI * IsAppThemedFn)();
  auto isAppThemed =
      reinterpret_cast<IsAppThemedFn>(GetProcAddress(LoadLibraryA("uxtheme.dll"), "IsAppThemed"));
  WCHECK(isAppThemed && isAppThemed());  // the test bed's prefix has a visual style
  auto* block = static_cast<trv::SharedBlock*>(lib.install(lib.dll, 0));
  WCHECK(block != nullptr);
  if (!block) return;
  HWND w = ShowPlainWindow("themed later");
  WCHECK(PumpUntil([&] { return SlotOf(block, w) && SlotOf(block, w)->btnKind[0] == trv::BTN_TOPMOST; }));
  if (WindowSlot* s = SlotOf(block, w)) WCHECK_EQ(s->rcButton[0].right - s->rcButton[0].left, GetSystemMetrics(SM_CXSIZE) - 4);
  lib.release();
  DestroyWindow(w);
}

namespace {

// A thread with a window of its own that it serves until `hold` is set, then
// serves no messages (as a thread waiting for the loader lock would; it sets
// `holding` then) until `resume` is set, then serves them again until `end`.
struct WindowThread {
  HANDLE hold = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE holding = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE resume = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE end = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  volatile HWND window = nullptr;
  HANDLE thread = nullptr;

  WindowThread() { thread = CreateThread(nullptr, 0, Run, this, 0, nullptr); }
  ~WindowThread() {
    SetEvent(hold);
    SetEvent(resume);
    SetEvent(end);
    WaitForSingleObject(thread, 10000);
    for (HANDLE h : {thread, hold, holding, resume, end}) CloseHandle(h);
  }
  static void ServeUntil(HANDLE event) {
    while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) Pump();
  }
  static DWORD WINAPI Run(LPVOID self) {
    auto* t = static_cast<WindowThread*>(self);
    HWND w = ShowPlainWindow("other thread");
    t->window = w;
    ServeUntil(t->hold);
    SetEvent(t->holding);
    WaitForSingleObject(t->resume, INFINITE);
    ServeUntil(t->end);
    DestroyWindow(w);
    return 0;
  }
};

bool RolledUp(trv::SharedBlock* b, HWND w) {
  WindowSlot* s = SlotOf(b, w);
  return s && s->nRolledHeight != 0 && HasRegion(w);
}

// An unload that waits on the thread that serves no messages holds the
// loader lock, which that thread needs again to serve them: a hang for good.
// It ends the test as a failure.
struct Watch {
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE unloaded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

DWORD WINAPI FailIfNotUnloaded(LPVOID param) {
  auto* watch = static_cast<Watch*>(param);
  SetEvent(watch->started);
  if (WaitForSingleObject(watch->unloaded, 8000) == WAIT_OBJECT_0) return 0;
  scn::Fail("FreeLibrary hangs");
  TerminateProcess(GetCurrentProcess(), 1);
  return 1;
}

}  // namespace

// The library leaves this process by FreeLibrary once another process (the
// harness) has taken its hooks away: under the loader lock it unrolls and
// restores the windows of the unloading thread, takes only the property off
// the window of a thread that serves no messages, sends it nothing, and
// frees every slot of the process.
WTEST(Unload, SweepTouchesOnlyTheUnloadingThreadsWindows) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, hk::kReadyEvent);
  WCHECK(ready && WaitForSingleObject(ready, hk::kWaitMs) == WAIT_OBJECT_0);
  HMODULE dll = LoadLibraryA(g_dllPath);
  WCHECK(dll != nullptr);
  trv::SharedBlock* block = hk::OpenBlock();
  WCHECK(block != nullptr);
  if (!dll || !block) return;

  WindowThread other;
  WCHECK(PumpUntil([&] { return other.window != nullptr; }));
  HWND foreign = other.window;
  HWND own = ShowPlainWindow("unloading thread");
  for (HWND w : {own, foreign}) {
    WCHECK(PumpUntil([&] { return SlotOf(block, w) && SlotOf(block, w)->active; }));
    PostMessageA(w, WM_SYSCOMMAND, 0xD220, 0);
    WCHECK(PumpUntil([&] { return RolledUp(block, w); }));
  }
  // Held before the harness lets go: its release asks every rolled-up window
  // of other processes to unroll, and this one must not be able to answer.
  SetEvent(other.hold);
  WCHECK(WaitForSingleObject(other.holding, hk::kWaitMs) == WAIT_OBJECT_0);

  SetEvent(CreateEventA(nullptr, TRUE, FALSE, hk::kStopEvent));
  WCHECK(PumpUntil([&] { return FindWindowA("TrvHookHarness", nullptr) == nullptr; }));
  WCHECK(OwnSlots(block) == 2);  // the harness swept only its own

  // Started before the unload: a new thread needs the loader lock to start.
  Watch watch;
  HANDLE watchdog = CreateThread(nullptr, 0, FailIfNotUnloaded, &watch, 0, nullptr);
  WCHECK(WaitForSingleObject(watch.started, 5000) == WAIT_OBJECT_0);
  FreeLibrary(dll);
  SetEvent(watch.unloaded);
  WCHECK(GetModuleHandleA(g_dllPath) == nullptr);
  WCHECK_EQ(OwnSlots(block), 0);
  WCHECK(!HasRegion(own));
  WCHECK(!HasAddedMenuItems(own));
  WCHECK_EQ(hk::PropertyOf(own), 0);
  WCHECK(HasRegion(foreign));  // the unload sent it nothing, the harness's ask went unanswered
  WCHECK_EQ(hk::PropertyOf(foreign), 0);
  SetEvent(other.resume);
  WaitForSingleObject(watchdog, 10000);
  for (HANDLE h : {watchdog, watch.started, watch.unloaded}) CloseHandle(h);
  DestroyWindow(own);
}

// Two programs set the hooks one after the other, as a control program does
// that starts while the previous one still ends (the harness plays that
// one): a release by a program that set no hooks leaves the harness's hooks
// in; after this program has set its own, the harness's release leaves them
// in too; only this program's own release takes them off.
WTEST(Owner, OnlyTheProgramThatSetTheHooksTakesThemOff) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, hk::kReadyEvent);
  WCHECK(ready && WaitForSingleObject(ready, hk::kWaitMs) == WAIT_OBJECT_0);
  trv::SharedBlock* block = hk::OpenBlock();
  WCHECK(block != nullptr);
  if (!block) return;
  Library lib;

  lib.release();
  HWND first = ShowPlainWindow("after a stranger's release");
  WCHECK(PumpUntil([&] { return SlotOf(block, first) && SlotOf(block, first)->active; }));

  WCHECK(lib.install(lib.dll, 0) != nullptr);  // its own view of the block
  SetEvent(CreateEventA(nullptr, TRUE, FALSE, hk::kStopEvent));
  WCHECK(PumpUntil([&] { return FindWindowA("TrvHookHarness", nullptr) == nullptr; }));
  HWND second = ShowPlainWindow("after the first program's release");
  WCHECK(PumpUntil([&] { return SlotOf(block, second) && SlotOf(block, second)->active; }));
  scn::Process other;  // the hooks reach other processes too
  HWND foreign = StartForeignWindow(block, &other);
  WCHECK(foreign != nullptr);

  lib.release();
  HWND third = ShowPlainWindow("after our own release");
  RedrawWindow(third, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  WCHECK_EQ(hk::PropertyOf(third), 0);
  for (HWND w : {first, second, third}) DestroyWindow(w);
  if (foreign) PostMessageA(foreign, WM_CLOSE, 0, 0);
  DWORD code;
  WCHECK(scn::WaitProcess(other, hk::kWaitMs, &code));
  scn::CloseProcess(other);
}

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("usage: hook_attach <path of TrevixH.dll> [suite]");
  g_dllPath = argv[1];
  hk::ProgramFolder(g_folder);
  return wtest::RunAll(argc > 2 ? (std::string(argv[2]) + ".").c_str() : "Attach.");
}
