// TrevixH32.exe: the 64-bit package's companion on 64-bit Windows. The 64-bit
// control program starts it to set the hooks of the 32-bit hook library
// (TrevixH32.dll beside it): a hook library reaches only the programs of its
// own bitness. Both libraries work on the one block the control program made.
// It has no window: it ends when its control program posts WM_QUIT to its
// thread or ends itself, and releases its hooks as the control program does.
//   TrevixH32.exe <process id of the control program>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "CompanionNames.h"
#include "HookExports.h"

namespace {

namespace he = trv::hookexports;

// The library beside this program, never one found on the search path.
HMODULE LoadOwnLibrary() {
  char path[MAX_PATH + 32] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  char* slash = std::strrchr(path, '\\');
  if (!slash) return nullptr;
  std::strcpy(slash + 1, trv::companion::kLibraryName);
  return LoadLibraryA(path);
}

// Handles messages until WM_QUIT or until the control program's process ends.
// On 64-bit Windows the hooks of 64-bit programs' threads are called in this
// thread, so it keeps taking messages at once.
void Serve(HANDLE control) {
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    DWORD r = MsgWaitForMultipleObjects(1, &control, FALSE, INFINITE, QS_ALLINPUT);
    if (r != WAIT_OBJECT_0 + 1) return;  // the control program ended (or the wait failed)
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  DWORD pid = __argc >= 2 ? std::strtoul(__argv[1], nullptr, 10) : 0;
  HANDLE control = pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
  if (!control) return trv::companion::kExitUsage;

  // The message queue exists before the control program can post to it.
  MSG peek;
  PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);

  HMODULE library = LoadOwnLibrary();
  he::InstallMsgHooksFn install = library ? he::Bind(library, he::kInstallMsgHooks) : nullptr;
  he::ReleaseMsgHooksFn release = library ? he::Bind(library, he::kReleaseMsgHooks) : nullptr;
  if (!install || !release) return trv::companion::kExitNoLibrary;
  if (!install(library, 0)) return trv::companion::kExitNoBlock;

  Serve(control);
  release();
  CloseHandle(control);
  return trv::companion::kExitAsked;
}
