// The get-message hook's routing: clicks and mouse moves over the title-bar
// buttons, and the two system-menu commands the library adds. A message
// reaches its window afterwards unless a button press took it.
#include "Hook.h"

namespace {

constexpr WPARAM kSysCommandMask = 0xFFF0;

void OnSysCommand(const MSG* msg) {
  trv::WindowSlot* s = SlotOfWindow(msg->hwnd);
  if (!s || !s->active) return;
  switch (msg->wParam & kSysCommandMask) {
    case ID_SYS_TOPMOST: ToggleTopmost(s); break;
    case ID_SYS_ROLLUP: ToggleRollup(s); break;
    default: break;
  }
}

bool OnMouse(MSG* msg) {
  trv::WindowSlot* s = SlotOfWindow(msg->hwnd);
  if (!s || ButtonMouse(s, msg->pt, msg->message, 0) != 1) return false;
  // A press taken by a button must not reach the window: on the caption it
  // would start moving the window, which would carry the button along.
  msg->message = WM_NULL;
  return true;
}

}  // namespace

bool OnQueuedMessage(MSG* msg) {
  switch (msg->message) {
    case WM_SYSCOMMAND:
      OnSysCommand(msg);
      return false;
    case WM_NCMOUSEMOVE: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      return OnMouse(msg);
    default:
      return false;
  }
}
