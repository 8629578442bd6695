// Stands in for the companion in Companion_wtest: started as the companion
// is ("<program>" <pid>), it notes its start in the file TRV_STANDIN_LOG as
// "start <its pid>", then does what TRV_STANDIN_MODE says:
//   serve   handles messages until WM_QUIT or until the named process ends;
//           notes "end" and exits 0
//   quick   exits at once with 1 (a companion that cannot run)
//   cannot  exits at once with the companion's "no library" code
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CompanionNames.h"

namespace {

void Note(const char* text) {
  char path[MAX_PATH] = "";
  if (!GetEnvironmentVariableA("TRV_STANDIN_LOG", path, sizeof path)) return;
  FILE* f = std::fopen(path, "a");
  if (!f) return;
  std::fprintf(f, "%s\n", text);
  std::fclose(f);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char mode[16] = "";
  GetEnvironmentVariableA("TRV_STANDIN_MODE", mode, sizeof mode);
  char line[32];
  std::snprintf(line, sizeof line, "start %lu", GetCurrentProcessId());
  Note(line);
  if (!std::strcmp(mode, "quick")) return 1;
  if (!std::strcmp(mode, "cannot")) return trv::companion::kExitNoLibrary;

  DWORD pid = __argc >= 2 ? std::strtoul(__argv[1], nullptr, 10) : 0;
  HANDLE control = OpenProcess(SYNCHRONIZE, FALSE, pid);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  for (;;) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_QUIT) {
        Note("end");
        return 0;
      }
    if (MsgWaitForMultipleObjects(control ? 1 : 0, &control, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0 + (control ? 1 : 0))
      break;
  }
  Note("control ended");
  return 0;
}
