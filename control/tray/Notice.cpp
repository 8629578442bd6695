#include "Notice.h"

namespace {

const char kTitle[] = "Trevalis";
constexpr UINT kAskerAnswerMs = 1000;

// A message box disables its owner for as long as it is up, a window of a
// program that hangs would hang it: only a live, answering top-level window.
HWND UsableOwner(HWND asker) {
  if (!asker || !IsWindow(asker) || GetParent(asker)) return nullptr;
  DWORD_PTR result;
  if (!SendMessageTimeoutA(asker, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAskerAnswerMs, &result))
    return nullptr;
  return asker;
}

}  // namespace

NoticeShown ShowNotice(TrayIcon& tray, const std::string& text, NoticeWay way, HWND asker) {
  if (tray.ShowBalloon(kTitle, text)) return NoticeShown::kBalloon;
  if (way != NoticeWay::kBalloonOrBox) return NoticeShown::kNone;
  HWND owner = UsableOwner(asker);
  UINT type = MB_OK | MB_ICONINFORMATION | (owner ? 0 : MB_SETFOREGROUND | MB_TOPMOST);
  MessageBoxA(owner, text.c_str(), kTitle, type);
  return NoticeShown::kMessageBox;
}
