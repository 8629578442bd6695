// Telling the user what a request from outside the control window did (a
// file dialog's Favourites menu, a second start with -a): the balloon of the
// tray icon where the shell has one, else, for what must reach the user, a
// message box over the window that asked.
#pragma once
#include <windows.h>

#include <string>

#include "TrayIcon.h"

enum class NoticeWay {
  kBalloonOnly,   // the status line says it too: nothing else where no balloon comes
  kBalloonOrBox,  // something of the user's changed: a message box where no balloon comes
};
enum class NoticeShown { kNone, kBalloon, kMessageBox };

// `asker`: the window the request came from (another program's), owner of
// the message box while it still answers; null or gone: a box of its own in
// front. The box waits for the user; nothing else here waits unbounded.
NoticeShown ShowNotice(TrayIcon& tray, const std::string& text, NoticeWay way, HWND asker);
