#include "VelmarApp.h"

CVelmarApp& TheApp() {
  static CVelmarApp app;
  return app;
}

CVelmarApp::CVelmarApp() { taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated"); }
