// The get-message hook's routing: the system-menu commands the library adds,
// the two hot keys, the Y/Z swap, clicks and mouse moves over the title-bar
// buttons, and click-to-navigate. A message reaches its window afterwards
// unless a button press took it. Everything else costs a switch and, for a
// key, a few compares against the block.
#include "Hook.h"
#include "MsgHookCore.h"

namespace {

constexpr WPARAM kSysCommandMask = 0xFFF0;
// A parent chain longer than this is not a real one.
constexpr int kMaxAncestors = 64;
// The dialog navigates before it answers; a hung one must not freeze the
// window that was clicked for longer than this.
constexpr UINT kNavigateTimeoutMs = 5000;

void OnSysCommand(const MSG* msg) {
  trv::WindowSlot* s = SlotOfWindow(msg->hwnd);
  if (!s || !s->active) return;
  switch (msg->wParam & kSysCommandMask) {
    case ID_SYS_TOPMOST: ToggleTopmost(s); break;
    case ID_SYS_ROLLUP: ToggleRollup(s); break;
    default: break;
  }
}

// --- Click-to-navigate ----------------------------------------------------------

// The window a lookup moves on to from w: its parent when w is a child and
// the parent runs on this thread; null at a top-level window, whose
// GetParent would be its owner, and at a window of another thread, which
// must not be worked on from here.
HWND TrueParentHere(HWND w) {
  if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) return nullptr;
  HWND parent = GetParent(w);
  return parent && GetWindowThreadProcessId(parent, nullptr) == GetCurrentThreadId() ? parent : nullptr;
}

bool IsTopLevel(HWND w) { return !(GetWindowLongA(w, GWL_STYLE) & WS_CHILD); }

// The top-level window a click into w belongs to, through true parents of
// this thread; null when the walk meets the dialog or stops short of a
// top-level window.
HWND ClickedTopWindow(HWND w, HWND dialog) {
  HWND h = w;
  for (int i = 0; h && i < kMaxAncestors; ++i) {
    if (h == dialog) return nullptr;
    if (IsTopLevel(h)) return h;
    h = TrueParentHere(h);
  }
  return nullptr;
}

// The last active file dialog, when it is a live window of another process.
HWND OtherProcessDialog(uint32_t handle) {
  HWND dialog = SlotWindowOf(handle);
  DWORD process = 0;
  if (!IsWindow(dialog) || !GetWindowThreadProcessId(dialog, &process)) return nullptr;
  return process != GetCurrentProcessId() ? dialog : nullptr;
}

// A click into a window of this process sends the folder that window shows
// to the file dialog the user last activated in another process; that
// dialog's own copy of the library navigates on NAV_MAGIC.
void SendClickedFolder(HWND clicked) {
  trv::SharedBlock* b = g_block;
  int32_t mode = b->nWantClickDir;
  uint32_t last = b->hwndLastDialog;
  if (mode == 0 || last == 0) return;
  // The checks on this process's own windows first: they cost no round trip
  // to the server, and most clicks end there.
  HWND top = ClickedTopWindow(clicked, SlotWindowOf(last));
  if (!top) return;
  trv::WindowSlot* s = SlotOfWindow(top);
  if (!trv::ClickSendsFolder(mode, s != nullptr, s ? s->iClass : trv::KIND_NONE)) return;
  HWND dialog = OtherProcessDialog(last);
  if (!dialog) return;
  char folder[kFolderBufLen];
  CurrentFolder(s, folder);
  if (!trv::WriteTransferFolder(b->szTransfer, sizeof b->szTransfer, folder)) return;
  DWORD_PTR result;
  SendMessageTimeoutA(dialog, WM_NULL, trv::NAV_MAGIC, trv::NAV_MAGIC, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                      kNavigateTimeoutMs, &result);
}

// --- Buttons ----------------------------------------------------------------------

// A press taken by a button must not reach the window: on the caption it
// would start moving the window, which would carry the button along.
bool Swallow(MSG* msg) {
  msg->message = WM_NULL;
  return true;
}

bool OnMouse(MSG* msg) {
  trv::WindowSlot* s = SlotOfWindow(msg->hwnd);
  if (!s || ButtonMouse(s, msg->pt, msg->message, 0) != 1) return false;
  return Swallow(msg);
}

// --- Keys -------------------------------------------------------------------------

// The window the key was typed into or its nearest true parent with a slot,
// on this thread: the menu and the navigation run here, against that window.
trv::WindowSlot* SlotOfWindowOrAncestor(HWND hwnd) {
  for (int i = 0; hwnd && i < kMaxAncestors; ++i, hwnd = TrueParentHere(hwnd))
    if (trv::WindowSlot* s = SlotOfWindow(hwnd)) return s;
  return nullptr;
}

bool IsKeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// A hot key presses the window's Favourites or Recent button as a click
// would; it is swallowed only when the press is taken, so a window without
// a matching button, or a mask the keyboard cannot give, leaves it alone.
bool OnHotKey(MSG* msg, uint16_t favKey, uint16_t recKey) {
  trv::WindowSlot* s = SlotOfWindowOrAncestor(msg->hwnd);
  if (!s || !s->active) return false;
  const trv::SharedBlock* b = g_block;
  uint16_t mask = trv::ModifierMask(IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL), IsKeyDown(VK_MENU));
  int kind = trv::HotKeyKind(static_cast<uint32_t>(msg->wParam), mask, favKey, b->wFavMod, recKey, b->wRecMod);
  int index = trv::ButtonIndexOfKind(s->btnKind, kind);
  if (index < 0) return false;
  SendClickedFolder(msg->hwnd);
  if (ButtonMouse(s, msg->pt, WM_NCLBUTTONDOWN, index + 1) != 1) return false;
  return Swallow(msg);
}

bool OnKeyDown(MSG* msg) {
  const trv::SharedBlock* b = g_block;
  uint16_t favKey = b->wFavKey, recKey = b->wRecKey;
  uint32_t vk = static_cast<uint32_t>(msg->wParam);
  if (trv::IsHotKeyCode(vk, favKey, recKey)) return OnHotKey(msg, favKey, recKey);
  if (b->bSwitchYZ) msg->wParam = trv::SwapYZ(vk, static_cast<uint32_t>(msg->lParam));
  return false;
}

}  // namespace

bool OnQueuedMessage(MSG* msg) {
  switch (msg->message) {
    case WM_NULL:
      if (msg->wParam == kSizeColumnsMagic && msg->lParam == static_cast<LPARAM>(kSizeColumnsMagic))
        SizeColumnsOnRequest(msg->hwnd);
      return false;
    case WM_SYSCOMMAND:
      OnSysCommand(msg);
      return false;
    case WM_KEYDOWN:
      return OnKeyDown(msg);
    case WM_LBUTTONDOWN: case WM_NCLBUTTONDOWN:
      SendClickedFolder(msg->hwnd);
      return OnMouse(msg);
    case WM_NCMOUSEMOVE: case WM_NCLBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      return OnMouse(msg);
    default:
      return false;
  }
}
