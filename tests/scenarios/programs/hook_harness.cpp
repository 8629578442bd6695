// Plays the control program's part for the hook scenarios: creates the shared
// block with the test settings, loads TrevixH.dll, installs the hooks, sets
// the event "TrvHookHarnessReady" and runs until "TrvHookHarnessStop" is set
// or its window is closed; then releases the hooks.
//   hook_harness [path of TrevixH.dll]
//   hook_harness --companion <path of TrevixH32.exe>
// With --companion it sets no hooks itself: it starts the 64-bit package's
// companion with the control program's own code, which sets the 32-bit
// library's hooks on this block; at the stop it asks the companion to end
// as the control program does and waits for it.
// Exit code 0 when install and release went as they should.
#include <windows.h>

#include <cstring>

#include "Companion.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

LRESULT CALLBACK HarnessProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateControlWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HarnessProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TrvHookHarness";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, "hook harness", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                         nullptr, wc.hInstance, nullptr);
}

void RunUntilStopped(HANDLE stop) {
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// The companion's run under the control program's own watch over it
// (control/program/Companion): started again when it dies, within its
// bound; at the stop asked to end and waited for. Each change of its state
// is logged as "companion: serving" or "companion: not served".
int RunCompanion(const char* program, HANDLE stop, HANDLE ready, trv::SharedBlock* block) {
  HWND control = CreateControlWindow();
  SetPropA(control, trv::kControlWindowProp, reinterpret_cast<HANDLE>(UINT_PTR(trv::kControlWindowMark)));
  block->hwndControl = hk::HandleValue(control);
  CompanionProcess companion;
  companion.Start(program);
  scn::Log("hook_harness: companion %s started, control window %p", program, (void*)control);
  SetEvent(ready);
  CompanionProcess::State logged = CompanionProcess::State::kNone;
  for (;;) {
    CompanionProcess::State state = CompanionProcess::CurrentState();
    if (state != logged)
      scn::Log("companion: %s", state == CompanionProcess::State::kServing ? "serving" : "not served");
    logged = state;
    DWORD r = MsgWaitForMultipleObjects(1, &stop, FALSE, 100, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  companion.AskToEnd();
  companion.WaitEnded();
  DestroyWindow(control);
  scn::Log("hook_harness: the companion was asked to end");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--companion") == 0) {
    HANDLE mapping;
    trv::SharedBlock* own = hk::CreateBlock(&mapping);
    if (!own) return scn::Fail("hook_harness: cannot create the block (error %lu)", GetLastError());
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, hk::kStopEvent);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, hk::kReadyEvent);
    return RunCompanion(argv[2], stop, ready, own);
  }
  const char* dllPath = argc > 1 ? argv[1] : "TrevixH.dll";
  HANDLE mapping;
  trv::SharedBlock* own = hk::CreateBlock(&mapping);
  if (!own) return scn::Fail("hook_harness: cannot create the block (error %lu)", GetLastError());
  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, hk::kStopEvent);
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, hk::kReadyEvent);

  HMODULE dll = LoadLibraryA(dllPath);
  if (!dll) return scn::Fail("hook_harness: cannot load %s (error %lu)", dllPath, GetLastError());
  auto install = trv::hookexports::Bind(dll, trv::hookexports::kInstallMsgHooks);
  auto release = trv::hookexports::Bind(dll, trv::hookexports::kReleaseMsgHooks);
  if (!install || !release) return scn::Fail("hook_harness: exports missing");
  auto* block = static_cast<trv::SharedBlock*>(install(dll, 0));
  if (!block) return scn::Fail("hook_harness: InstallMsgHooks returned null");
  HWND control = CreateControlWindow();
  SetPropA(control, trv::kControlWindowProp, reinterpret_cast<HANDLE>(UINT_PTR(trv::kControlWindowMark)));
  block->hwndControl = hk::HandleValue(control);
  scn::Log("hook_harness: hooks installed, control window %p", (void*)control);
  SetEvent(ready);

  RunUntilStopped(stop);
  release();
  scn::Log("hook_harness: hooks released");
  DestroyWindow(control);
  return 0;
}
