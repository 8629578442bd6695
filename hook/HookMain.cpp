// TrevixH.dll: attach/detach and the exported entry points. Every copy opens
// the shared block at attach; a copy that cannot stays passive and passes
// every message on untouched.
#include <type_traits>

#include "Hook.h"
#include "HookExports.h"
#include "MenuItem.h"
#include "Theme.h"

// The exports have the types their users bind them with.
static_assert(std::is_same<decltype(&InstallMsgHooks), trv::hookexports::InstallMsgHooksFn>::value &&
                  std::is_same<decltype(&ReleaseMsgHooks), trv::hookexports::ReleaseMsgHooksFn>::value &&
                  std::is_same<decltype(&VMH_AddMenuItem), trv::hookexports::AddMenuItemFn>::value,
              "export types");

// Hook handles, shared by every copy of the library (12 bytes, in this order).
#define SHARED __attribute__((section(".shared"), shared))
HHOOK g_hookCallWndRet SHARED = nullptr;
HHOOK g_hookGetMsg SHARED = nullptr;
HHOOK g_hookDebug SHARED = nullptr;

HINSTANCE g_module;
trv::SharedBlock* g_block;
bool g_win9x;
ATOM g_atom;
HANDLE g_mutexSlots;
HANDLE g_mutexMenu;
char g_exePath[280];

namespace {

// Only the version facts the library acts on: its data is copied into every
// hooked process, so it is kept small.
bool g_xpOrLater;
bool g_nt4;
HANDLE g_mapping;
// The hooks this process set, while they are its to take off. The shared
// handles name them until a control program that starts while this one still
// ends sets its own there.
bool g_installedHere;
HHOOK g_ownCallWndRet;
HHOOK g_ownGetMsg;
HHOOK g_ownDebug;
// The thread that set this process's hooks. On 64-bit Windows the system
// runs them there for the threads of the other bitness too, which this
// copy must pass on: their windows are served by the library of their own
// bitness, set by the other control process.
DWORD g_installThread;
HWND g_lastOwnWindow;  // of the install thread: spares it a server call per message

// A busy count above this is junk: every action in progress belongs to a
// window that holds one of the slots.
constexpr int32_t kMaxBusyCount = trv::kSlotCount;
// Long enough for a user to finish with a menu that is up; the hooks go
// after it even when the count never drops.
constexpr DWORD kBusyWaitMs = 5000;
constexpr DWORD kBusyPollMs = 100;

// Maps exactly the block's size, so that a smaller mapping of the same name
// fails here instead of faulting on some later read.
trv::SharedBlock* MapBlock(HANDLE mapping) {
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, trv::kBlockSize);
  if (!view) return nullptr;
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(view, &info, sizeof info) != sizeof info || info.RegionSize < trv::kBlockSize) {
    UnmapViewOfFile(view);
    return nullptr;
  }
  return static_cast<trv::SharedBlock*>(view);
}

volatile LONG g_themedFlag;  // 0 not known yet, 1 classic, 2 themed

void TakeExePath() {
  DWORD n = GetModuleFileNameA(nullptr, g_exePath, sizeof g_exePath);
  if (n >= sizeof g_exePath) n = sizeof g_exePath - 1;  // XP leaves a cut name unterminated
  g_exePath[n] = 0;
  for (char* p = g_exePath; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

void Attach(HINSTANCE instance) {
  g_module = instance;
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  g_win9x = version.dwPlatformId != VER_PLATFORM_WIN32_NT;
  g_nt4 = !g_win9x && version.dwMajorVersion == 4;
  g_xpOrLater = version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);

  g_mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, trv::kMappingName);
  if (!g_mapping) return;
  g_block = MapBlock(g_mapping);
  if (!g_block) {
    CloseHandle(g_mapping);
    g_mapping = nullptr;
    return;
  }
  g_atom = GlobalAddAtomA(trv::kPropAtom);
  g_mutexSlots = trv::OpenMutexM();
  g_mutexMenu = CreateMutexA(nullptr, FALSE, trv::kMutexMenu);
  TakeExePath();
}

void Detach(bool processEnding) {
  if (g_block) SweepProcessSlots(processEnding ? SweepMode::kProcessEnd : SweepMode::kUnload);
  if (!processEnding) {
    FreeButtonCaches();
    FreeThemedParts();
  }
  trv::SharedBlock* block = g_block;
  g_block = nullptr;
  if (block) UnmapViewOfFile(block);
  if (g_mapping) CloseHandle(g_mapping);
  if (g_atom) GlobalDeleteAtom(g_atom);
  if (g_mutexSlots) CloseHandle(g_mutexSlots);
  if (g_mutexMenu) CloseHandle(g_mutexMenu);
  g_mapping = g_mutexSlots = g_mutexMenu = nullptr;
  g_atom = 0;
}

bool Active() { return g_block && g_atom && g_hookCallWndRet; }

bool OtherProcessWindow(HWND hwnd) {
  if (!hwnd || hwnd == g_lastOwnWindow || GetCurrentThreadId() != g_installThread) return false;
  DWORD pid = 0;
  if (!GetWindowThreadProcessId(hwnd, &pid)) return false;
  if (pid != GetCurrentProcessId()) return true;
  g_lastOwnWindow = hwnd;
  return false;
}

// A window of this process busy elsewhere is not waited for long: it is
// looked at again at its next repaint anyway.
constexpr UINT kLookAgainWaitMs = 1000;

// The release took this process's windows back to plain, and nothing else
// makes a window that stays open show itself to the hooks again: each shown
// one gets the frame repaint by which a window is first examined.
BOOL CALLBACK LookAgain(HWND hwnd, LPARAM) {
  DWORD pid = 0;
  if (IsWindowVisible(hwnd) && GetWindowThreadProcessId(hwnd, &pid) && pid == GetCurrentProcessId()) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hwnd, WM_NCPAINT, 1, 0, SMTO_ABORTIFHUNG, kLookAgainWaitMs, &result);
  }
  return TRUE;
}

void* volatile* SharedSlot(HHOOK* handle) { return reinterpret_cast<void* volatile*>(handle); }

void TakeOffLeftHook(HHOOK* shared) {
  if (void* left = InterlockedExchangePointer(SharedSlot(shared), nullptr))
    UnhookWindowsHookEx(static_cast<HHOOK>(left));
}

// Unhooks one of this process's hooks; the shared handle is cleared only
// while it still names it. One that cannot be unhooked keeps its handle:
// the library still counts as hooked.
void TakeOffOwnHook(HHOOK* shared, HHOOK own) {
  if (own && UnhookWindowsHookEx(own))
    InterlockedCompareExchangePointer(SharedSlot(shared), nullptr, own);
}

}  // namespace

// Never asked under the loader lock (asking may load the theme library), so
// a host that loads that library after ours still gets themed buttons.
bool Themed() {
  LONG flag = g_themedFlag;
  if (flag == 0) {
    flag = g_xpOrLater && ThemeIsAppThemed() ? 2 : 1;
    InterlockedExchange(&g_themedFlag, flag);
  }
  return flag == 2;
}

void ThemeChanged() {
  InterlockedExchange(&g_themedFlag, 0);  // asked again at the next drawing
  ForgetThemedParts();
  ForgetClassicButtons();
}

extern "C" {

void* WINAPI InstallMsgHooks(void*, uint32_t) {
  // The hooks are always set with this copy's own module: a passive copy
  // sets none, since its hook procedures would pass everything on anyway.
  if (g_installedHere || !g_block) return g_block;
  // Handles left by a control program that is gone (its hooks went with it)
  // or that still ends after the new start gave up waiting for it: taken off
  // now, so that none runs twice. Each is taken once, so that its owner's
  // release, running meanwhile, never sees ours as its own.
  TakeOffLeftHook(&g_hookGetMsg);
  TakeOffLeftHook(&g_hookCallWndRet);
  TakeOffLeftHook(&g_hookDebug);
  if (g_nt4) g_ownDebug = SetWindowsHookExA(WH_DEBUG, DebugProc, g_module, 0);
  g_ownCallWndRet = SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, g_module, 0);
  g_ownGetMsg = SetWindowsHookExA(WH_GETMESSAGE, GetMsgProc, g_module, 0);
  g_hookDebug = g_ownDebug;
  g_hookCallWndRet = g_ownCallWndRet;
  g_hookGetMsg = g_ownGetMsg;
  g_installedHere = g_ownCallWndRet || g_ownGetMsg || g_ownDebug;
  if (g_installedHere) {
    g_installThread = GetCurrentThreadId();
    EnumWindows(LookAgain, 0);
  }
  return g_block;
}

// Waits while a menu or button action is in progress anywhere, but not for
// good: a host killed with its menu open never lowers the count again. A
// value that cannot be a count of actions (negative, or more than there are
// slots) is junk and ends the wait at once.
static void WaitWhileBusy() {
  DWORD start = GetTickCount();
  for (;;) {
    int32_t busy = *static_cast<volatile int32_t*>(&g_block->busyCount);
    if (busy <= 0 || busy > kMaxBusyCount || GetTickCount() - start >= kBusyWaitMs) return;
    Sleep(kBusyPollMs);
  }
}

// Only the process that set the hooks takes them off, and only its own: a
// copy that set none (or whose hooks a newer control program has taken
// over) leaves the shared handles to their owner.
void WINAPI ReleaseMsgHooks() {
  if (!g_installedHere) return;
  if (g_block) {
    WaitWhileBusy();
    // After the wait, with the hooks still in: a window rolled up while an
    // action held the release up is unrolled too.
    UnrollEveryWindow();
  }
  g_installedHere = false;
  if (g_block && g_ownCallWndRet) SweepProcessSlots(SweepMode::kRelease);
  TakeOffOwnHook(&g_hookGetMsg, g_ownGetMsg);
  TakeOffOwnHook(&g_hookCallWndRet, g_ownCallWndRet);
  TakeOffOwnHook(&g_hookDebug, g_ownDebug);
  g_ownCallWndRet = g_ownGetMsg = g_ownDebug = nullptr;
}

LRESULT WINAPI CallWndRetProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && lParam && Active() && !OtherProcessWindow(reinterpret_cast<const CWPRETSTRUCT*>(lParam)->hwnd))
    OnWindowMessage(reinterpret_cast<const CWPRETSTRUCT*>(lParam));
  return CallNextHookEx(g_hookCallWndRet, code, wParam, lParam);
}

LRESULT WINAPI GetMsgProc(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  // A change of look may come posted (Wine posts it) as well as sent.
  if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == WM_THEMECHANGED && Active())
    ThemeChanged();
  if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->hwnd && Active() && !OtherProcessWindow(msg->hwnd) &&
      OnQueuedMessage(msg))
    return 1;
  return CallNextHookEx(g_hookGetMsg, code, wParam, lParam);
}

// Windows NT 4 only: keeps the call-window-return hook to the messages it
// acts on. Those are more than the eight of the original list: without
// WM_NULL's private requests, WM_ACTIVATE, WM_COMMAND and WM_SIZING, NT 4
// would lose navigation sent from other processes, the unrolling at release
// (windows of other programs would stay rolled up), the column sizing and
// the rolled region while sizing.
LRESULT WINAPI DebugProc(int code, WPARAM wParam, LPARAM lParam) {
  const DEBUGHOOKINFO* info = reinterpret_cast<const DEBUGHOOKINFO*>(lParam);
  if (code >= 0 && info && wParam == WH_CALLWNDPROCRET && info->lParam) {
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(info->lParam);
    if (!IsWatchedMessage(m->message, m->wParam, m->lParam)) return 1;
  }
  return CallNextHookEx(g_hookDebug, code, wParam, lParam);
}

int WINAPI VMH_AddMenuItem(uint8_t* dest, const char* text, uint32_t id, int isPopup, int isLast) {
  WCHAR wide[trv::kMenuTextUnits] = {0};
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, trv::kMenuTextUnits - 1);
  return trv::WriteMenuItem(dest, text, reinterpret_cast<const uint16_t*>(wide), id, isPopup != 0,
                            isLast != 0);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    Attach(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    Detach(reserved != nullptr);
  }
  return TRUE;
}

}  // extern "C"
