#include "HookToggle.h"

#include <string>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "resource_ids.h"

namespace {

// Long enough for any live window to unroll; a hung one is not waited for.
const UINT kUnrollWaitMs = 5000;
const DWORD kUnrolledWaitMs = 1000;
// Per window: a repaint is no reason to wait for a busy one.
const UINT kRepaintWaitMs = 1000;

}  // namespace

void UnrollAllWindows(const trv::SharedBlock* b) {
  if (!b) return;
  for (int n = 1; n <= trv::kSlotCount; ++n) {
    const trv::WindowSlot& slot = b->slots[n - 1];
    // Other processes change slots at any time: read each field once.
    HWND window = (HWND)trv::WidenHandle(slot.hwnd);
    int32_t rolledHeight = slot.nRolledHeight;
    if (!window || rolledHeight == 0 || !IsWindow(window)) continue;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, trv::UNROLL_MAGIC, trv::UNROLL_MAGIC,
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kUnrollWaitMs, &result))
      continue;
    // The hook library acts once the window procedure has returned, which
    // can be after the send has (Wine replies first): the hooks must still
    // be in when it does, so the slot is watched for the change.
    const volatile trv::WindowSlot& watched = slot;
    DWORD start = GetTickCount();
    while (watched.hwnd == trv::StoreHandle((UINT_PTR)window) && watched.nRolledHeight != 0 &&
           GetTickCount() - start < kUnrolledWaitMs)
      Sleep(10);
  }
}

void BroadcastFrameRepaint() {
  DWORD_PTR result;
  SendMessageTimeoutA(HWND_BROADCAST, WM_NCPAINT, 1, 0, SMTO_ABORTIFHUNG, kRepaintWaitMs, &result);
}

void HookToggle::Toggle(HWND controlWindow, trv::SharedBlock** block) {
  if (installed_) {
    Remove();
  } else {
    Install(controlWindow, block);
  }
}

void HookToggle::Remove() {
  // Returns once no hook-library action is in progress (or after a few
  // seconds) and the windows rolled up meanwhile are unrolled. The
  // companion releases its hooks meanwhile.
  companion_.AskToEnd();
  if (release_) release_();
  companion_.WaitEnded();
  install_ = nullptr;
  release_ = nullptr;
  installed_ = false;
}

void HookToggle::Install(HWND controlWindow, trv::SharedBlock** block) {
  if (!library_) library_ = LoadLibraryA(trv::hookexports::kLibraryName);
  if (library_) {
    install_ = trv::hookexports::Bind(library_, trv::hookexports::kInstallMsgHooks);
    release_ = trv::hookexports::Bind(library_, trv::hookexports::kReleaseMsgHooks);
  }
  if (!install_ || !release_) FailAndExit(controlWindow);

  void* view = install_(library_, 0);
  if (!view) FailAndExit(controlWindow);
  *block = (trv::SharedBlock*)view;
  (*block)->hwndControl = trv::StoreHandle((UINT_PTR)controlWindow);
  installed_ = true;
  // The 64-bit package serves 32-bit programs through its companion.
  if (sizeof(void*) == 8) {
    if (CompanionProcess::HooksOfBothBitnessesRun())
      companion_.Start(CompanionProcess::ProgramBesideThis());
    else
      CompanionProcess::SetNotServedHere();
  }
}

void HookToggle::FailAndExit(HWND controlWindow) {
  if (release_) release_();
  install_ = nullptr;
  release_ = nullptr;
  std::string text = framework::LoadResString(IDS_HOOK_LIBRARY_FAILED);
  MessageBoxA(controlWindow, text.c_str(), ApplicationName().c_str(), MB_OK);
  ExitProcess(1);
}
