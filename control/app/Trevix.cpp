// Entry point of the control program.
#include <windows.h>

#include <cstdlib>

#include "Startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCmd) {
  return RunProgram(__argc, __argv, showCmd);
}
