// Installs and releases the hooks itself, as the control program does, and
// checks the library's attach and release: a passive copy without a block,
// InstallMsgHooks twice, ReleaseMsgHooks waiting (a while) for busyCount and sweeping
// the calling process's windows only. Runs without the harness.
//   hook_attach <path of TrevixH.dll>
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
  hk::InstallFn install = nullptr;
  hk::ReleaseFn release = nullptr;
  Library() {
    dll = LoadLibraryA(g_dllPath);
    install = reinterpret_cast<hk::InstallFn>(GetProcAddress(dll, "InstallMsgHooks"));
    release = reinterpret_cast<hk::ReleaseFn>(GetProcAddress(dll, "ReleaseMsgHooks"));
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
  reinterpret_cast<hk::ReleaseFn>(release)();
  return 0;
}

HANDLE StartRelease(const Library& lib) {
  return CreateThread(nullptr, 0, ReleaseThread, reinterpret_cast<LPVOID>(lib.release), 0, nullptr);
}

int OwnSlots(const trv::SharedBlock* b) {
  int n = 0;
  for (const WindowSlot& s : b->slots) n += s.hwnd && s.dwProcessId == GetCurrentProcessId();
  return n;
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
  trv::SharedBlock* own = hk::CreateBlock(&mapping);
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
  WCHECK(scn::StartProcess("\"" + std::string(g_folder) + "hook_fixture.exe\" plain", nullptr, &other));
  scn::WindowQuery q;
  q.title = "fx:plain";
  q.processId = other.id;
  HWND foreign = scn::WaitForTopWindow(q, hk::kWaitMs);
  WCHECK(foreign && hk::WaitFor([&] { return SlotOf(block, foreign) != nullptr; }));

  HWND w = ShowPlainWindow("own window");
  WCHECK(PumpUntil([&] { return SlotOf(block, w) && SlotOf(block, w)->active; }));
  WCHECK(PumpUntil([&] { return HasAddedMenuItems(w); }));
  PostMessageA(w, WM_SYSCOMMAND, 0xD220, 0);  // roll it up through the system-menu command
  WCHECK(PumpUntil([&] { return SlotOf(block, w) && SlotOf(block, w)->nRolledHeight != 0; }));
  WCHECK(HasRegion(w));

  block->busyCount = 1;  // a menu is up somewhere
  HANDLE thread = StartRelease(lib);
  WCHECK(!PumpUntilEnded(thread, 2500));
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
  WCHECK(!PumpUntilEnded(stuck, 2500));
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

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("usage: hook_attach <path of TrevixH.dll>");
  g_dllPath = argv[1];
  hk::ProgramFolder(g_folder);
  return wtest::RunAll("Attach.");
}
