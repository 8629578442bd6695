// The application object: start-up, single instance, command line, the
// message loop and shutdown. One instance lives for the whole run.
#pragma once
#include <windows.h>

#include <string>

#include "HookToggle.h"
#include "SharedBlock.h"

class CTrevixDlg;

class CVelmarApp {
 public:
  CVelmarApp();

  // Runs the program from its command line to its end; returns the exit code.
  int Run(int argc, char** argv, int showCmd);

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

 private:
  // Each returns false when the program is to end here; *exitCode tells how.
  bool LoadResources(int* exitCode);
  bool OpenBlock(bool* existed, int* exitCode);
  int HandOver(int argc, char** argv);
  void LoadButtonIcons();
  int RunControlWindow(bool visible, int showCmd);
  void ShutDown();
  void CloseBlock();

  HANDLE mapping_ = nullptr;
};

CVelmarApp& TheApp();

// Tells every top-level window to repaint its frame, so that title-bar
// buttons appear or vanish at once.
void BroadcastFrameRepaint();
