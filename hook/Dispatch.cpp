// The per-message path, run from CallWndRetProc after the window procedure has
// returned: which messages are looked at, the not-handled cache that spares a
// property read, and what each message does to a window's slot. Nothing here
// allocates or locks; recognition (Recognition.cpp) runs once per window.
#include <cstring>

#include "Hook.h"

using trv::WindowSlot;

namespace {

constexpr INT_PTR kNotHandled = -1;

// Messages the dispatcher acts on; everything else leaves the hook untouched,
// without even a property read.
bool IsDispatchedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NULL:
      return trv::IsPrivateMessage(wParam, lParam, trv::NAV_MAGIC) ||
             trv::IsPrivateMessage(wParam, lParam, trv::UNROLL_MAGIC);
    case WM_DESTROY: case WM_SIZE: case WM_ACTIVATE: case WM_SETTEXT: case WM_WINDOWPOSCHANGED:
    case WM_SETICON: case WM_NCPAINT: case WM_NCACTIVATE: case WM_INITDIALOG: case WM_COMMAND:
    case WM_SIZING:
      return true;
    default:
      return false;
  }
}

bool IsExamineMessage(UINT msg) {
  return msg == WM_NCPAINT || msg == WM_INITDIALOG || msg == WM_NCACTIVATE;
}

bool IsCompletionMessage(UINT msg) { return msg == WM_SETTEXT || IsExamineMessage(msg); }

// Windows of this process known to carry the property -1, so that their
// messages cost no property read (a round trip to the server under Wine).
// Direct-mapped and lossy: a miss just reads the property. Entries are
// single aligned words, so threads racing on one entry see one window or
// the other, never a mix.
constexpr unsigned kNotHandledCacheSize = 256;
volatile uint32_t g_notHandled[kNotHandledCacheSize];

volatile uint32_t& NotHandledEntry(HWND hwnd) {
  uint32_t h = HandleValue(hwnd);
  return g_notHandled[((h >> 2) ^ (h >> 16)) % kNotHandledCacheSize];
}

void RememberNotHandled(HWND hwnd) { NotHandledEntry(hwnd) = HandleValue(hwnd); }

void ForgetNotHandled(HWND hwnd) {
  volatile uint32_t& e = NotHandledEntry(hwnd);
  if (e == HandleValue(hwnd)) e = 0;
}

bool IsResizableDialog(const WindowSlot* s) {
  return s->iClass == trv::KIND_FILEDLG || s->iClass == trv::KIND_COREL;
}

void Relayout(WindowSlot* s) {
  if (s->nRolledHeight == 0) s->nRightMargin = 0;
  RECT r;
  if (GetWindowRect(SlotWindow(s), &r)) s->rcWindow = ToRect32(r);
  LayoutButtons(s);
  PaintButtons(s);
}

// The folder in szTransfer, copied out first so that a writer in another
// process cannot change it between the navigation's check and its use.
bool TakeTransferFolder(char (&folder)[trv::kDirLen]) {
  std::memcpy(folder, g_block->szTransfer, sizeof folder);
  return std::memchr(folder, 0, sizeof folder) != nullptr;
}

void OnPrivateMessage(WindowSlot* s, uint32_t magic) {
  if (magic == trv::UNROLL_MAGIC) {
    if (s->nRolledHeight) {
      s->nRolledHeight = 0;
      SetWindowRgn(SlotWindow(s), nullptr, TRUE);
    }
  } else if (magic == trv::NAV_MAGIC && IsFileDialogKind(s->iClass)) {
    // Any process can send this: only a file dialog may be sent to a folder,
    // and only one that takes input. A dialog disabled by its own box, or in
    // the middle of a navigation, would act on its OK button twice at once.
    if (!IsWindowEnabled(SlotWindow(s)) || IsNavigating()) return;
    char folder[trv::kDirLen];
    if (TakeTransferFolder(folder)) NavigateToFolder(s, folder, NavItem::kFolder);
  }
}

// First look at a window of this process: it gets a slot or the property -1.
void Examine(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD pid = 0;
  if (!IsWindow(hwnd) || !GetWindowThreadProcessId(hwnd, &pid) || pid != GetCurrentProcessId()) return;
  int16_t kind = Classify(hwnd);
  int n = kind != trv::KIND_NONE ? AllocateSlot(hwnd, kind) : 0;
  WindowSlot* s = trv::SlotAt(g_block, n);
  if (!SetPropA(hwnd, MAKEINTATOM(g_atom), reinterpret_cast<HANDLE>(s ? n : kNotHandled))) {
    if (s) FreeSlot(s, hwnd);  // without the property the window would take another slot later
    return;
  }
  if (s)
    HandleWindowMessage(s, msg, wParam, lParam);
  else
    RememberNotHandled(hwnd);
}

void OnDestroy(HWND hwnd, INT_PTR prop) {
  ForgetNotHandled(hwnd);
  if (WindowSlot* s = SlotFromProperty(hwnd, prop)) {
    if (g_block->hwndLastDialog == s->hwnd) g_block->hwndLastDialog = 0;
    RecordRecentFolder(s);
    FreeSlot(s, hwnd);
  }
  RemovePropA(hwnd, MAKEINTATOM(g_atom));
}

}  // namespace

bool IsKnownNotHandled(HWND hwnd) { return NotHandledEntry(hwnd) == HandleValue(hwnd); }

bool IsWatchedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return msg == WM_THEMECHANGED || msg == WM_SYSCOLORCHANGE || msg == WM_DISPLAYCHANGE ||
         IsDispatchedMessage(msg, wParam, lParam);
}

void OnWindowMessage(const CWPRETSTRUCT* m) {
  HWND hwnd = m->hwnd;
  // Every message acted on here is one IsWatchedMessage names (the NT 4 debug
  // hook passes only those).
  if (m->message == WM_THEMECHANGED) ThemeChanged();  // drawn in the new look; kept images of the old go
  if (m->message == WM_SYSCOLORCHANGE) ForgetClassicButtons();  // and of the old colours
  if (m->message == WM_DISPLAYCHANGE) ForgetScreenDepth();
  if (!hwnd || !IsDispatchedMessage(m->message, m->wParam, m->lParam)) return;
  if (m->message != WM_DESTROY && IsKnownNotHandled(hwnd)) return;
  INT_PTR prop = reinterpret_cast<INT_PTR>(GetPropA(hwnd, MAKEINTATOM(g_atom)));
  if (prop == 0) {
    if (IsExamineMessage(m->message)) Examine(hwnd, m->message, m->wParam, m->lParam);
    return;
  }
  if (m->message == WM_DESTROY) {
    OnDestroy(hwnd, prop);
    return;
  }
  if (prop == kNotHandled) {
    RememberNotHandled(hwnd);
    return;
  }
  if (WindowSlot* s = SlotFromProperty(hwnd, prop)) HandleWindowMessage(s, m->message, m->wParam, m->lParam);
}

void HandleWindowMessage(WindowSlot* s, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (s->iClass == trv::KIND_NONE || !IsKnownKind(s->iClass)) return;
  if (msg == WM_NULL) {
    // The sender may be of the other bitness: its values count on their low 32 bits.
    uint32_t magic = static_cast<uint32_t>(wParam);
    if (trv::IsPrivateMessage(wParam, lParam, magic)) OnPrivateMessage(s, magic);
    return;
  }
  if (s->iClass == trv::KIND_EXCLUDED) return;
  if (!s->active && g_hookCallWndRet && IsCompletionMessage(msg)) {
    CompleteRecognition(s, msg);
    if (s->iClass == trv::KIND_EXCLUDED || s->iClass == trv::KIND_NONE) return;
  }
  switch (msg) {
    case WM_ACTIVATE: case WM_SETTEXT: case WM_WINDOWPOSCHANGED: case WM_SETICON: case WM_NCPAINT:
    case WM_NCACTIVATE:
      if (!s->active) return;
      if (msg == WM_ACTIVATE && g_block->nWantClickDir > 0 && IsFileDialogKind(s->iClass))
        g_block->hwndLastDialog = s->hwnd;
      Relayout(s);
      return;
    case WM_INITDIALOG:
      if (!s->active || !IsResizableDialog(s)) return;
      ApplyDetailsView(s);
      if (!(s->dwFlags & trv::SF_BROWSE)) ResizeFileDialog(s);
      return;
    case WM_COMMAND:
      if (s->active && IsResizableDialog(s)) SizeColumnsAfterCommand(s, wParam);
      return;
    case WM_SIZE:
      if (wParam == SIZE_MAXIMIZED && s->nRolledHeight) ReapplyRollRegion(s);
      return;
    case WM_SIZING:
      if (s->nRolledHeight) ReapplyRollRegion(s);
      return;
    default:
      return;
  }
}
