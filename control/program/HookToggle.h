// Installing and removing the system-wide hooks of TrevixH.dll. The library
// is loaded by name on the first install and stays loaded until the program
// ends; its exports are bound at run time.
#pragma once
#include <windows.h>

#include "Companion.h"
#include "HookExports.h"
#include "SharedBlock.h"

// Sends the unroll message to every live window whose slot says it is
// rolled up, one after the other (the roll-up button switched off). A window
// that hangs is skipped.
void UnrollAllWindows(const trv::SharedBlock* b);

// Tells every top-level window to repaint its frame, so that title-bar
// buttons appear or vanish at once: after the button settings changed, and
// when the program ends. A window that hangs is skipped.
void BroadcastFrameRepaint();

class HookToggle {
 public:
  bool installed() const { return installed_; }

  // Installs the hooks when they are not installed, removes them when they
  // are (the library's release waits for the actions in progress, then
  // unrolls the rolled-up windows while their hooks still run: it leaves a
  // process under the loader lock, where it touches only the unloading
  // thread's windows). On install, *block becomes the hook library's view
  // of the shared block and its hwndControl names controlWindow. A library
  // that is missing or unusable ends the process with exit code 1 after
  // telling the user. The 64-bit program starts and ends its 32-bit
  // companion with its own hooks.
  void Toggle(HWND controlWindow, trv::SharedBlock** block);

 private:
  void Install(HWND controlWindow, trv::SharedBlock** block);
  void Remove();
  [[noreturn]] void FailAndExit(HWND controlWindow);

  HMODULE library_ = nullptr;
  trv::hookexports::InstallMsgHooksFn install_ = nullptr;
  trv::hookexports::ReleaseMsgHooksFn release_ = nullptr;
  bool installed_ = false;
  CompanionProcess companion_;  // the 32-bit side's hooks, in the 64-bit package
};
