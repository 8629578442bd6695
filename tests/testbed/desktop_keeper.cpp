// Brings up the Wine desktop of a test bed prefix and keeps it up.
//
// Wine starts its desktop process (explorer.exe) for the first program that
// asks for a window and waits at most 10 s for it. A program that loses that
// race on a loaded machine gets no display driver, and every window it
// creates afterwards fails. The test bed runs this program first: it says
// "ready" once it could create a window, then stays attached to the desktop
// without a window or a message loop, so that Wine does not close the desktop
// between the programs of a run (it closes it 1 s after its last user ends).
// The test bed ends it with the prefix's other processes.
//
//   desktop_keeper.exe          create a window, say ready, hold the desktop
//   desktop_keeper.exe --check  create a window, say ready, end
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) {
    std::printf("no window (error %lu): Wine gave this process no display driver\n",
                GetLastError());
    return 1;
  }
  DestroyWindow(window);
  std::printf("ready\n");
  std::fflush(stdout);
  if (check) return 0;
  // Far longer than any run; the test bed normally ends it much sooner.
  Sleep(8 * 60 * 60 * 1000);
  return 0;
}
