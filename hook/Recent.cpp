// The folder a window shows, and its capture into the recent list when a
// window that carries our buttons is destroyed.
#include <cstring>

#include "Hook.h"
#include "RecentList.h"

namespace {

constexpr int kTextLen = 260;
constexpr int ID_ADDRESS_BAR = 40965;  // Explorer: rebar host and rebar
constexpr int ID_ADDRESS_BOX = 41477;  // Explorer: the address box; also the command that shows it
// A click-to-navigate can ask a window of another thread of the host (the
// clicked window's owner); the clicked thread waits at most this per question.
constexpr UINT kAnswerTimeoutMs = 500;
constexpr UINT kAskFlags = SMTO_NORMAL | SMTO_ABORTIFHUNG;

void ProcessFolder(char* out) {
  DWORD n = GetCurrentDirectoryA(kTextLen, out);
  if (n == 0 || n >= DWORD(kTextLen)) out[0] = 0;
}

bool OnThisThread(HWND w) { return GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId(); }

// The window's text; false when it cannot be had: a window of another
// process, or of another thread that does not answer in time. The text of
// another thread comes back through a heap block that stays allocated when
// the answer is late: the thread may still write into it afterwards.
bool ReadText(HWND w, char* out) {
  out[0] = 0;
  DWORD process = 0;
  DWORD thread = GetWindowThreadProcessId(w, &process);
  if (!thread || process != GetCurrentProcessId()) return false;
  if (thread == GetCurrentThreadId()) {
    GetWindowTextA(w, out, kTextLen);
    return true;
  }
  char* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kTextLen));
  DWORD_PTR copied = 0;
  if (!text || !SendMessageTimeoutA(w, WM_GETTEXT, kTextLen, reinterpret_cast<LPARAM>(text), kAskFlags,
                                    kAnswerTimeoutMs, &copied))
    return false;
  text[kTextLen - 1] = 0;
  lstrcpynA(out, text, kTextLen);
  HeapFree(GetProcessHeap(), 0, text);
  return true;
}

// False when a window of another thread did not take the command in time.
bool SendCommand(HWND w, WPARAM id) {
  if (OnThisThread(w)) {
    SendMessageA(w, WM_COMMAND, id, 0);
    return true;
  }
  DWORD_PTR result;
  return SendMessageTimeoutA(w, WM_COMMAND, id, 0, kAskFlags, kAnswerTimeoutMs, &result) != 0;
}

HWND ExplorerAddressBox(HWND window) {
  HWND host = GetDlgItem(window, ID_ADDRESS_BAR);
  HWND bar = host ? GetDlgItem(host, ID_ADDRESS_BAR) : nullptr;
  return bar ? GetDlgItem(bar, ID_ADDRESS_BOX) : nullptr;
}

// The path part of a title such as "Letters - C:\Work\Letters" or one with \\server\share.
bool FolderFromTitle(HWND window, char* out) {
  char title[kTextLen];
  if (!ReadText(window, title)) return false;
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
  return true;
}

// Empty when the window's thread does not answer: its folder is not known.
void ExplorerFolder(HWND window, char* out) {
  bool answered = true;
  for (int attempt = 0; attempt < 2 && answered; ++attempt) {
    if (HWND box = ExplorerAddressBox(window)) {
      answered = ReadText(box, out);
      break;
    }
    // The address box may not exist yet: ask the window for it.
    if (attempt == 0) answered = SendCommand(window, ID_ADDRESS_BOX) && SendCommand(window, ID_ADDRESS_BOX);
  }
  if (answered && !out[0]) answered = FolderFromTitle(window, out);
  if (!answered) {
    out[0] = 0;
    return;
  }
  if (!out[0] || GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES) ProcessFolder(out);
}

}  // namespace

void CurrentFolder(trv::WindowSlot* slot, char* folder) {
  folder[0] = 0;
  HWND window = slot ? SlotWindow(slot) : nullptr;
  if (window && slot->iClass == trv::KIND_EXPLORER) {
    ExplorerFolder(window, folder);
  } else if (window && slot->iClass == trv::KIND_WINRAR && slot->hwndEdit) {
    // The address box is read only when it is the window's, as navigation uses it.
    HWND box = SlotBox(window, slot->hwndEdit);
    if (box && ReadText(box, folder) && !folder[0]) ProcessFolder(folder);
  } else if (slot && (slot->dwFlags & trv::SF_BROWSE)) {
    // A browse-for-folder dialog leaves its process's folder alone, and
    // what it shows cannot be read: no folder.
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
