// Plays the control program's part for the hook scenarios: creates the shared
// block with the test settings, loads TrevixH.dll, installs the hooks, sets
// the event "TrvHookHarnessReady" and runs until "TrvHookHarnessStop" is set
// or its window is closed; then releases the hooks.
//   hook_harness [path of TrevixH.dll]
//   hook_harness --companion <path of TrevixH32.exe>
// With --companion it sets no hooks itself: it starts the 64-bit package's
// companion as the control program does (its own process id on the command
// line), which sets the 32-bit library's hooks on this block; at the stop it
// asks the companion to end as the control program does and waits for it.
// Exit code 0 when install and release went as they should.
#include <windows.h>

#include <cstring>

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

// The companion's run, from its start to its end when asked; 0 when it
// ended by itself with its exit code 0.
int RunCompanion(const char* program, HANDLE stop, HANDLE ready, trv::SharedBlock* block) {
  char commandLine[MAX_PATH + 32];
  wsprintfA(commandLine, "\"%s\" %lu", program, GetCurrentProcessId());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return scn::Fail("hook_harness: cannot start %s (error %lu)", program, GetLastError());
  CloseHandle(pi.hThread);
  HWND control = CreateControlWindow();
  SetPropA(control, trv::kControlWindowProp, reinterpret_cast<HANDLE>(UINT_PTR(trv::kControlWindowMark)));
  block->hwndControl = hk::HandleValue(control);
  scn::Log("hook_harness: companion %lu started, control window %p", pi.dwProcessId, (void*)control);
  SetEvent(ready);
  RunUntilStopped(stop);
  DWORD waited = 0;
  while (!PostThreadMessageA(pi.dwThreadId, WM_QUIT, 0, 0) && waited < hk::kWaitMs) {
    Sleep(50);
    waited += 50;
  }
  DWORD code = 1;
  bool ended = WaitForSingleObject(pi.hProcess, 15000) == WAIT_OBJECT_0 && GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  DestroyWindow(control);
  if (!ended) return scn::Fail("hook_harness: the companion did not end when asked");
  if (code != 0) return scn::Fail("hook_harness: the companion ended with %lu", code);
  scn::Log("hook_harness: the companion ended when asked");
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
