// Drives the File > Open dialog of a running Wine notepad from another
// process, as a user would, next to a running hook_harness whose block the
// scenario writes the options into that the hook library reads.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

#include "FileDialogIds.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace notepad {

constexpr DWORD kWindowWaitMs = 20000;
constexpr UINT kFileOpen = 0x101;
constexpr UINT kFileSaveAs = 0x103;

// Waits for hook_harness to have the block and the hooks in place; returns
// the live block (writes reach every hooked process at once), or null.
inline trv::SharedBlock* WaitForHarness() {
  HANDLE ready = nullptr;
  hk::WaitFor([&] { return (ready = OpenEventA(SYNCHRONIZE, FALSE, hk::kReadyEvent)) != nullptr; });
  bool isReady = ready && WaitForSingleObject(ready, hk::kWaitMs) == WAIT_OBJECT_0;
  if (ready) CloseHandle(ready);
  return isReady ? hk::OpenBlock() : nullptr;
}

inline void StopHarness() {
  HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, hk::kStopEvent);
  if (stop) {
    SetEvent(stop);
    CloseHandle(stop);
  }
}

inline HWND FindNotepad() {
  scn::WindowQuery query;
  query.className = "Notepad";
  return scn::WaitForTopWindow(query, kWindowWaitMs);
}

// Starts a notepad of its own and waits for its window; null when none shows.
inline HWND StartNotepad() {
  scn::Process process;
  if (!scn::StartProcess("notepad.exe", nullptr, &process)) return nullptr;
  HWND window = nullptr;
  hk::WaitFor([&] {
    scn::WindowQuery query;
    query.className = "Notepad";
    query.processId = process.id;
    return (window = scn::FindTopWindow(query)) != nullptr;
  });
  scn::CloseProcess(process);
  return window;
}

// Opens File > Open (or the menu command given) and waits until the dialog
// is on screen; null when it never shows.
inline HWND OpenDialog(HWND notepadWindow, UINT command = kFileOpen) {
  PostMessageA(notepadWindow, WM_COMMAND, command, 0);
  scn::WindowQuery query;
  query.className = "#32770";
  query.processId = scn::ProcessOf(notepadWindow);
  return scn::WaitForTopWindow(query, kWindowWaitMs);
}

// The edit box inside the file-name combo box (ComboBoxEx32 > ComboBox > Edit).
inline HWND FileNameEdit(HWND dialog) {
  HWND combo = GetDlgItem(dialog, trv::filedlg::kNameCombo);
  for (const scn::ChildControl& c : scn::ListChildControls(dialog, false))
    if (c.className == "Edit" && combo && IsChild(combo, c.hwnd)) return c.hwnd;
  return nullptr;
}

// Types a folder into the file-name box and presses OK; waits until the dialog shows it.
inline bool BrowseTo(HWND dialog, const char* folder) {
  HWND edit = FileNameEdit(dialog);
  if (!edit) {
    scn::Fail("no edit box in control %d", trv::filedlg::kNameCombo);
    return false;
  }
  DWORD_PTR result;
  SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder), SMTO_NORMAL, 5000,
                      &result);
  SendMessageTimeoutA(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 5000, &result);
  std::string shown;
  for (DWORD waited = 0; waited < kWindowWaitMs; waited += scn::kPollMs) {
    if (scn::GetDialogFolder(dialog, &shown) && lstrcmpiA(shown.c_str(), folder) == 0) return true;
    Sleep(scn::kPollMs);
  }
  scn::Fail("the dialog shows \"%s\", not %s", shown.c_str(), folder);
  return false;
}

inline bool CloseDialog(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  if (scn::WaitForWindowGone(dialog, kWindowWaitMs)) return true;
  scn::Fail("the dialog stayed open after IDCANCEL");
  return false;
}

inline bool CloseNotepad(HWND notepadWindow) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, scn::ProcessOf(notepadWindow));
  PostMessageA(notepadWindow, WM_CLOSE, 0, 0);
  bool ended = process && WaitForSingleObject(process, kWindowWaitMs) == WAIT_OBJECT_0;
  if (process) CloseHandle(process);
  if (!ended) scn::Fail("notepad did not end after WM_CLOSE");
  return ended;
}

}  // namespace notepad
