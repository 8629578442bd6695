/*
 * Builds the one application object on first use and broadcasts a frame repaint.
 */
#include "VelmarApp.h"

CVelmarApp& TheApp() {
  static CVelmarApp app;
  return app;
}

void BroadcastFrameRepaint() {
  DWORD_PTR result;
  // The limit of 1000 ms applies per window.
  SendMessageTimeoutA(HWND_BROADCAST, WM_NCPAINT, 1, 0, SMTO_ABORTIFHUNG, 1000, &result);
}

CVelmarApp::CVelmarApp() { taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated"); }
