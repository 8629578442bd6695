// Sending a window to a folder from inside its own thread, with the means its
// kind understands: the browse dialog's selection message, WinRAR's address
// box and a real Enter, the 5013 dialog's own button, typing into a file box
// and pressing its OK button (the box's old content is put back), or the
// shell for windows without a box. Every target passes one gate first.
#include <cstring>

#include "Hook.h"
#include "FavRegion.h"
#include "NavPath.h"

using trv::WindowSlot;

namespace {

constexpr UINT BFFM_SETSELECTION_A = 0x466;
constexpr int ID_DLG5013_GO = 5015;
constexpr int kPreviousLen = 280;  // the box's old content, at most 279 characters
constexpr int kWideLen = 280;

// Threads of this process inside a navigation, by id (0: free). A dialog
// that shows a box or pumps messages while it acts on the typed folder must
// not be sent elsewhere by NAV_MAGIC meanwhile.
constexpr int kNavigatingThreads = 8;
volatile LONG g_navigating[kNavigatingThreads];

int MarkNavigating() {
  LONG self = LONG(GetCurrentThreadId());
  for (int i = 0; i < kNavigatingThreads; ++i)
    if (InterlockedCompareExchange(&g_navigating[i], self, 0) == 0) return i;
  return -1;
}

void UnmarkNavigating(int mark) {
  if (mark >= 0) InterlockedExchange(&g_navigating[mark], 0);
}

// The Office boxes of the 9x family want the text in UTF-16 even through the
// ANSI calls.
bool TypesWide(const WindowSlot* s) {
  return g_win9x && (s->iClass == trv::KIND_OFFICE97 || s->iClass == trv::KIND_OFFICE2000 ||
                     s->iClass == trv::KIND_OFFICEXP);
}

// The text to type: path itself, or its UTF-16 form in wide.
const char* TypedText(const WindowSlot* s, const char* path, WCHAR (&wide)[kWideLen]) {
  if (!TypesWide(s)) return path;
  std::memset(wide, 0, sizeof wide);
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path, -1, wide, kWideLen - 1);
  return reinterpret_cast<const char*>(wide);
}

void ClickBox(HWND box) {
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(box, WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(4, 4));
  SetFocus(box);
}

void PressEnterIn(HWND box) {
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageA(box, WM_KEYUP, VK_RETURN, 0);
}

// Makes the box act on what was typed into it.
void Confirm(const WindowSlot* s, HWND window, HWND edit) {
  HWND inner = FindWindowExA(window, nullptr, "#32770", nullptr);
  if (s->iClass == trv::KIND_TFILEDLG) {
    SendMessageA(edit, WM_CHAR, '\r', 0);
  } else if (s->iClass == trv::KIND_COREL) {
    // A space and a backspace, so that the box notices the change.
    SendMessageA(edit, WM_CHAR, ' ', 0);
    SendMessageA(edit, WM_CHAR, 8, 0);
    if (inner) SendMessageA(inner, WM_COMMAND, IDOK, 0);
  } else {
    HWND ok = inner ? GetDlgItem(inner, IDOK) : nullptr;
    if (!ok) ok = GetDlgItem(window, IDOK);
    if (ok)
      SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    else
      PressEnterIn(edit);
  }
}

// Types path into the file-name box (and the second one), confirms, and puts
// back what the user had typed there.
void TypeIntoBoxes(const WindowSlot* s, HWND window, HWND edit, HWND edit2, const char* path) {
  WCHAR wide[kWideLen];
  const char* text = TypedText(s, path, wide);
  char previous[kPreviousLen] = {0};
  bool fromSecond = false;
  if (edit2 == edit) edit2 = nullptr;
  HWND boxes[2] = {edit, edit2};
  for (HWND box : boxes) {
    if (!box) continue;
    ClickBox(box);
    char probe[5];
    if (GetWindowTextA(box, probe, sizeof probe) > 1) {
      GetWindowTextA(box, previous, sizeof previous);
      fromSecond = box == edit2;
    }
    SetWindowTextA(box, text);
  }
  Confirm(s, window, edit);

  WCHAR widePrevious[kWideLen];
  const char* restored = TypedText(s, previous, widePrevious);
  if (fromSecond) {
    SetWindowTextA(edit2, restored);
    SetWindowTextA(edit, "");
  } else {
    SetWindowTextA(edit, restored);
    if (edit2) SetWindowTextA(edit2, "");
  }
}

// The shell library is bound on first use: most hosts never need it.
void OpenWithShell(HWND window, char* path) {
  typedef HINSTANCE(WINAPI * ShellExecuteFn)(HWND, const char*, const char*, const char*, const char*, int);
  HMODULE shell = GetModuleHandleA("shell32.dll");
  if (!shell) shell = LoadLibraryA("shell32.dll");  // kept: the shell may still run code of it
  auto run = shell ? reinterpret_cast<ShellExecuteFn>(GetProcAddress(shell, "ShellExecuteA")) : nullptr;
  if (!run) return;
  trv::ShellTarget t = trv::SplitShellTarget(path, (g_block->DisplayButtons & trv::DB_EXPLORE_VERB) != 0);
  run(window, t.verb, t.file, t.params, ".\\", SW_SHOW);
}

// How a window is sent to a folder, by its kind and boxes.
enum class Means { kNone, kSelect, kWinRar, kDlg5013, kType, kShell };

Means MeansOf(const WindowSlot* s, HWND edit) {
  if (s->dwFlags & trv::SF_BROWSE) return Means::kSelect;
  if (s->hwndEdit && !edit) return Means::kNone;  // a box that is not the window's: the slot is junk
  if (s->iClass == trv::KIND_WINRAR && edit) return Means::kWinRar;
  if (s->iClass == trv::KIND_DLG5013 && edit) return Means::kDlg5013;
  return edit ? Means::kType : Means::kShell;
}

void GoToFolder(WindowSlot* s, Means means, HWND window, HWND edit, char* path) {
  switch (means) {
    case Means::kSelect:
      trv::BrowseSelectionPath(path);
      SendMessageA(window, BFFM_SETSELECTION_A, TRUE, reinterpret_cast<LPARAM>(path));
      return;
    case Means::kWinRar:
      SetFocus(edit);
      SetWindowTextA(edit, path);
      keybd_event(VK_RETURN, 0, 0, 0);
      keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
      return;
    case Means::kDlg5013:
      SetWindowTextA(edit, path);
      SendMessageA(window, WM_COMMAND, ID_DLG5013_GO, reinterpret_cast<LPARAM>(GetDlgItem(window, ID_DLG5013_GO)));
      return;
    case Means::kType:
      TypeIntoBoxes(s, window, edit, SlotBox(window, s->hwndEdit2), path);
      return;
    case Means::kShell:
      OpenWithShell(window, path);
      return;
    case Means::kNone:
      return;
  }
}

bool IsExistingFolder(const char* path) {
  DWORD attr = GetFileAttributesA(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// The gate every navigation passes. A text that is typed or selected must
// name an existing folder by its full path: a Save dialog takes a missing
// folder or a file as the name to save under, a relative path depends on the
// folder the dialog shows, and the shell starts a program's path. Only a
// favourite opened by the shell (no box to type into) goes as it is: it may
// be a file or a program. The target fits path, or it is refused whole.
bool PassesGate(const char* target, NavItem item, Means means, char (&path)[trv::kMaxTargetLen + 1]) {
  const char* end = static_cast<const char*>(std::memchr(target, 0, sizeof path));
  if (!end || end == target) return false;
  std::memcpy(path, target, size_t(end - target) + 1);
  if (means == Means::kShell && item == NavItem::kFavorite) return true;
  return trv::IsTypableFolderPath(path) && IsExistingFolder(path);
}

}  // namespace

HWND SlotBox(HWND window, uint32_t value) {
  HWND box = SlotWindowOf(value);
  return box && IsWindow(box) && IsChild(window, box) ? box : nullptr;
}

bool IsNavigating() {
  LONG self = LONG(GetCurrentThreadId());
  for (int i = 0; i < kNavigatingThreads; ++i)
    if (g_navigating[i] == self) return true;
  return false;
}

// An unreadable shortcut compiles to an empty target, refused like any other
// that does not pass: OK on an empty box could make a dialog accept whatever
// file is selected in it.
void NavigateToFolder(WindowSlot* slot, const char* target, NavItem item) {
  if (!g_block || !slot || !target || !IsWindow(SlotWindow(slot))) return;
  HWND window = SlotWindow(slot);
  HWND edit = SlotBox(window, slot->hwndEdit);
  Means means = MeansOf(slot, edit);
  if (means == Means::kNone) return;
  char path[trv::kMaxTargetLen + 1];
  if (!PassesGate(target, item, means, path)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  int mark = MarkNavigating();
  GoToFolder(slot, means, window, edit, path);
  ApplyDetailsView(slot);
  UnmarkNavigating(mark);
}
