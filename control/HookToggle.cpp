/*
 * Switches the message hooks of TrevixH.dll on and off, with installed_ deciding which way Toggle
 * goes. Installing looks up both exports, hands the view's address to the caller's block pointer
 * and stores the control window in it. A failed install ends the program.
 */
#include "HookToggle.h"

#include <string>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "resource_ids.h"

void HookToggle::Toggle(HWND controlWindow, trv::SharedBlock** block) {
  if (installed_)
    Remove();
  else
    Install(controlWindow, block);
}

void HookToggle::Remove() {
  // Returns once no hook-library action is in progress.
  if (release_) release_();
  install_ = nullptr;
  release_ = nullptr;
  installed_ = false;
}

void HookToggle::Install(HWND controlWindow, trv::SharedBlock** block) {
  // The library is loaded once and stays loaded over a switch-off, so later installs only look up
  // the exports.
  if (!library_) library_ = LoadLibraryA("TrevixH.dll");
  if (library_) {
    install_ = (InstallFn)GetProcAddress(library_, "InstallMsgHooks");
    release_ = (ReleaseFn)GetProcAddress(library_, "ReleaseMsgHooks");
  }
  if (!install_ || !release_) FailAndExit(controlWindow);

  void* view = install_(library_, 0);
  if (!view) FailAndExit(controlWindow);
  *block = (trv::SharedBlock*)view;
  (*block)->hwndControl = (uint32_t)(UINT_PTR)controlWindow;
  installed_ = true;
}

void HookToggle::FailAndExit(HWND controlWindow) {
  if (release_) release_();
  install_ = nullptr;
  release_ = nullptr;
  std::string text = framework::LoadResString(IDS_HOOK_LIBRARY_FAILED);
  MessageBoxA(controlWindow, text.c_str(), ApplicationName().c_str(), MB_OK);
  ExitProcess(1);
}
