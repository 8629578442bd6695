// The application object: what lives for the whole run of the program and
// is shared by its parts (the resource module, the program folder, the
// shared block, the hook toggle). One instance; Startup.cpp fills it in and
// runs the program.
#pragma once
#include <windows.h>

#include <string>

#include "HookToggle.h"
#include "SharedBlock.h"

class CTrevixDlg;

class CVelmarApp {
 public:
  CVelmarApp();

  HINSTANCE resourceLibrary = nullptr;  // TrvRes.dll, the resource module of every dialog
  std::string programFolder;            // with a trailing backslash
  std::string helpFilePath;             // the .chm next to the program, lower-case
  std::string configOverride;           // -cf folder, read by the configuration folder choice
  trv::SharedBlock* block = nullptr;
  HookToggle hooks;
  CTrevixDlg* controlWindow = nullptr;
  UINT taskbarCreatedMessage = 0;
  std::string currentDir;               // CurrentDir of settings.cfg
  bool configFolderCreated = false;
  bool inDeactivation = false;          // re-entry guard of the control window
};

CVelmarApp& TheApp();
