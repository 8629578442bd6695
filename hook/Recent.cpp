// The folder a window shows, and its capture into the recent list when a
// window that carries our buttons is destroyed.
#include <cstring>

#include "Hook.h"
#include "RecentList.h"

namespace {

constexpr int kTextLen = 260;
constexpr int ID_ADDRESS_BAR = 40965;  // Explorer: rebar host and rebar
constexpr int ID_ADDRESS_BOX = 41477;  // Explorer: the address box; also the command that shows it

void ProcessFolder(char* out) {
  DWORD n = GetCurrentDirectoryA(kTextLen, out);
  if (n == 0 || n >= DWORD(kTextLen)) out[0] = 0;
}

HWND ExplorerAddressBox(HWND window) {
  HWND host = GetDlgItem(window, ID_ADDRESS_BAR);
  HWND bar = host ? GetDlgItem(host, ID_ADDRESS_BAR) : nullptr;
  return bar ? GetDlgItem(bar, ID_ADDRESS_BOX) : nullptr;
}

// The path part of a title such as "Letters - C:\Work\Letters" or one with \\server\share.
void FolderFromTitle(HWND window, char* out) {
  char title[kTextLen] = {0};
  GetWindowTextA(window, title, kTextLen);
  const char* start = nullptr;
  const char* drive = strstr(title, ":\\");
  if (drive && drive > title)
    start = drive - 1;
  else
    start = strstr(title, "\\\\");
  if (start)
    memmove(out, start, strlen(start) + 1);
  else
    out[0] = 0;
}

void ExplorerFolder(HWND window, char* out) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (HWND box = ExplorerAddressBox(window)) {
      GetWindowTextA(box, out, kTextLen);
      break;
    }
    if (attempt == 0) {
      // The address box may not exist yet: ask the window for it.
      SendMessageA(window, WM_COMMAND, ID_ADDRESS_BOX, 0);
      SendMessageA(window, WM_COMMAND, ID_ADDRESS_BOX, 0);
    }
  }
  if (!out[0]) FolderFromTitle(window, out);
  if (!out[0] || GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES) ProcessFolder(out);
}

}  // namespace

void CurrentFolder(trv::WindowSlot* slot, char* folder) {
  folder[0] = 0;
  HWND window = slot ? SlotWindow(slot) : nullptr;
  if (window && slot->iClass == trv::KIND_EXPLORER) {
    ExplorerFolder(window, folder);
  } else if (window && slot->iClass == trv::KIND_WINRAR && slot->hwndEdit) {
    GetWindowTextA((HWND)(UINT_PTR)slot->hwndEdit, folder, kTextLen);
    if (!folder[0]) ProcessFolder(folder);
  } else {
    // A file dialog moves its process's current folder as the user browses.
    ProcessFolder(folder);
  }
  folder[kTextLen - 1] = 0;
  size_t len = strlen(folder);
  if (len > 0 && folder[len - 1] != '\\') {
    folder[len] = '\\';
    folder[len + 1] = 0;
  }
}

void RecordRecentFolder(trv::WindowSlot* slot) {
  if (!g_block || !slot || !slot->active || trv::RecentCapacity(g_block) == 0) return;
  char folder[kFolderBufLen];
  CurrentFolder(slot, folder);
  // Two windows closing at once in two processes must not interleave their
  // moves of the list.
  if (!TakeMutexM()) return;
  trv::AddRecent(g_block, folder);
  ReleaseMutexM();
}
