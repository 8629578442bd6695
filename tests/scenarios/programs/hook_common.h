// Pieces shared by the hook library's scenario programs: the harness that
// plays the control program's part, the fixture windows and the checker.
#pragma once
#include <windows.h>

#include <cstring>

#include "FileDialogIds.h"
#include "HookExports.h"
#include "ScenarioLib.h"
#include "SharedBlock.h"

namespace hk {

constexpr const char kReadyEvent[] = "TrvHookHarnessReady";
constexpr const char kStopEvent[] = "TrvHookHarnessStop";
constexpr DWORD kWaitMs = 20000;

// The settings the hook tests run with (the control program's defaults where
// the hook library reads them).
inline void FillTestSettings(trv::SharedBlock* b) {
  trv::InitNewBlock(b);
  b->DisplayButtons = trv::DB_DEFAULT;
  b->nMaxRecent = 8;
  b->nPixelsLeft = 2;
  b->nWantClickDir = 1;
  b->SysTopmost = 1;
  b->SysRollup = 1;
  std::strcpy(b->szFavAddLabel, "Add");
  std::strcpy(b->szFavKnownLabel, "Remove");
  std::strcpy(b->szTopmostItem, "Always on top");
  std::strcpy(b->szRollupItem, "Roll up");
}

// A new block mapping as the control program creates it; null when one exists.
inline trv::SharedBlock* CreateBlock(HANDLE* mapping) {
  *mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, trv::kBlockSize,
                                trv::kMappingName);
  if (!*mapping || GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
  auto* b = static_cast<trv::SharedBlock*>(MapViewOfFile(*mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (b) FillTestSettings(b);
  return b;
}

// A live, writable view of the block that another process created.
inline trv::SharedBlock* OpenBlock() {
  HANDLE m = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, trv::kMappingName);
  if (!m) return nullptr;
  return static_cast<trv::SharedBlock*>(MapViewOfFile(m, FILE_MAP_WRITE, 0, 0, trv::kBlockSize));
}

// The window's property as any process sees it: a slot number, -1 (examined,
// not ours) or 0 (not examined).
inline int PropertyOf(HWND hwnd) {
  ATOM atom = GlobalFindAtomA(trv::kPropAtom);
  if (!atom) return 0;
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(hwnd, MAKEINTATOM(atom))));
}

inline uint32_t HandleValue(HWND hwnd) { return static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(hwnd)); }

// Polls `pred` for exactly timeoutMs: for a check against one of the
// library's own time bounds, which emulation does not stretch.
template <typename Pred>
bool WaitForUnscaled(Pred pred, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (pred()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(scn::kPollMs);
  }
}

template <typename Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = kWaitMs) {
  return WaitForUnscaled(pred, scn::Scaled(timeoutMs));
}

// A "#32770" window of width x height at 40, 40, shown, with the controls by
// which the hook library takes it for a standard file dialog.
inline HWND CreateFileDialogLookalike(const char* title, int width, int height) {
  using namespace trv::filedlg;
  const int ids[] = {kNameLabel, kTypeCombo, kTypeLabel, kLookInCombo, kLookInLabel, kNameCombo};
  HWND dialog = CreateWindowExA(0, "#32770", title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 40, 40,
                                width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!dialog) return nullptr;
  int y = 10;
  for (int id : ids) {
    const char* cls = (id == kTypeCombo || id == kLookInCombo || id == kNameCombo) ? "ComboBox" : "Static";
    CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 10, y, 200, 20, dialog, HMENU(UINT_PTR(id)), nullptr, nullptr);
    y += 30;
  }
  ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// Folder of the running program, with a trailing backslash.
inline void ProgramFolder(char (&out)[MAX_PATH]) {
  GetModuleFileNameA(nullptr, out, MAX_PATH);
  char* slash = std::strrchr(out, '\\');
  if (slash) slash[1] = 0;
}

}  // namespace hk
