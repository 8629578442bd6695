// Entry point of the control program.
#include <windows.h>

#include <cstdlib>

#include "VelmarApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCmd) {
  return TheApp().Run(__argc, __argv, showCmd);
}
