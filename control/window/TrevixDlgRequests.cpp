// What reaches the control window from outside it: a favourite to add or
// remove from a file dialog's menu or a second start, the text of WM_COMMAND
// 0, and what the user is told of the outcome.
#include <cstring>

#include "FavoriteTransfer.h"
#include "Notice.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"
#include "dialogs/FavoritesDlg_ids.h"

namespace {

// The file dialog whose menu asked is in front when the request arrives (the
// menu was tracked there); any window of ours is no asker.
HWND WindowInFront() {
  HWND front = GetForegroundWindow();
  DWORD process = 0;
  if (!front || !GetWindowThreadProcessId(front, &process) || process == GetCurrentProcessId())
    return nullptr;
  return front;
}

}  // namespace

void CTrevixDlg::TakeFavoriteRequest() {
  const trv::SharedBlock* b = TheApp().block;
  if (!b || !favoritesPage_) return;
  trv::FavoriteRequest request =
      trv::ReadFavoriteTransfer(b->szTransfer, sizeof b->szTransfer, b->szFavAddLabel,
                                sizeof b->szFavAddLabel, b->RecentPath != 0);
  if (request.kind != trv::FavoriteRequest::kNone)
    favoritesPage_->TakeFavoriteRequest(request, WindowInFront());
}

void CTrevixDlg::TellUser(const std::string& text, bool mustReach, HWND asker) {
  SetStatusLine(text);
  notice_ = IsWindowVisible(hwnd()) ? std::string() : text;
  ShowNotice(trayIcon_, text, mustReach ? NoticeWay::kBalloonOrBox : NoticeWay::kBalloonOnly, asker);
}

void CTrevixDlg::AppendTransferText() {
  const trv::SharedBlock* b = TheApp().block;
  ControlPage* favorites = PageOnTab(1);
  HWND box = favorites ? GetDlgItem(favorites->hwnd(), IDC_FAV_TEXT_BOX) : nullptr;
  if (!b || !box) return;
  std::string text(b->szTransfer, strnlen(b->szTransfer, sizeof b->szTransfer));
  int end = GetWindowTextLengthA(box);
  SendMessageA(box, EM_SETSEL, end, end);
  SendMessageA(box, EM_SCROLLCARET, 0, 0);
  SendMessageA(box, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
}
