// What a request from outside tells the user: a balloon from the tray icon
// where the shell has balloons (version 5 on) and the icon is there; else,
// for what must reach the user, a message box owned by the window that asked
// (its own, in front, when that window is gone), and nothing more for the
// rest (the status line says it).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "Notice.h"
#include "TrayIcon.h"
#include "wtest.h"

namespace {

constexpr int kMessageBoxText = 0xFFFF;
const char kText[] = "Removed from your favourites: \"Alpha\".";

HWND NewWindow(const char* title) {
  return CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_VISIBLE, 10, 10, 200, 80, nullptr, nullptr,
                         nullptr, nullptr);
}

struct BoxSeen {
  bool seen = false;
  HWND owner = nullptr;
  std::string text;
};

// Shows the notice with a driver that closes the first message box of this
// thread and notes its owner and text.
NoticeShown ShowWatched(TrayIcon& tray, NoticeWay way, HWND asker, BoxSeen* box) {
  wtest::ModalDriver driver({[&] {
    std::vector<HWND> boxes = wtest::ThreadDialogs();
    if (boxes.empty()) return false;
    box->seen = true;
    box->owner = GetWindow(boxes[0], GW_OWNER);
    box->text = wtest::ItemText(boxes[0], kMessageBoxText);
    PostMessageA(boxes[0], WM_COMMAND, IDOK, 0);
    return true;
  }}, 15000);
  NoticeShown shown = ShowNotice(tray, kText, way, asker);
  WCHECK(!driver.TimedOut());
  return shown;
}

}  // namespace

WTEST(Notice, BalloonWhereTheShellHasThem) {
  HWND owner = NewWindow("tray owner");
  TrayIcon tray(6);
  tray.Refresh(owner, true, 0);
  WCHECK(tray.present());
  WCHECK(tray.CanShowBalloon());
  BoxSeen box;
  WCHECK(ShowWatched(tray, NoticeWay::kBalloonOrBox, owner, &box) == NoticeShown::kBalloon);
  WCHECK(!box.seen);
  tray.Remove();
  DestroyWindow(owner);
}

// Shell 4 (Windows 95, 98, NT 4.0 as shipped) has no balloons; a hidden icon
// gives none either.
WTEST(Notice, WithoutBalloonAMessageBoxOverTheAsker) {
  struct Case {
    DWORD shell;
    bool iconShown;
  } cases[] = {{4, true}, {6, false}};
  for (const Case& c : cases) {
    std::printf("  shell %lu, icon %s\n", (unsigned long)c.shell, c.iconShown ? "shown" : "hidden");
    HWND trayOwner = NewWindow("tray owner");
    HWND asker = NewWindow("Open");
    TrayIcon tray(c.shell);
    if (c.iconShown) tray.Refresh(trayOwner, true, 0);
    WCHECK(!tray.CanShowBalloon());

    BoxSeen quiet;
    WCHECK(ShowWatched(tray, NoticeWay::kBalloonOnly, asker, &quiet) == NoticeShown::kNone);
    WCHECK(!quiet.seen);

    BoxSeen box;
    WCHECK(ShowWatched(tray, NoticeWay::kBalloonOrBox, asker, &box) == NoticeShown::kMessageBox);
    WCHECK(box.seen);
    WCHECK(box.owner == asker);
    WCHECK_STR(box.text, kText);
    WCHECK(IsWindowEnabled(asker));  // given back when the box closed

    // The asker closed meanwhile: a box of its own.
    DestroyWindow(asker);
    BoxSeen alone;
    WCHECK(ShowWatched(tray, NoticeWay::kBalloonOrBox, asker, &alone) == NoticeShown::kMessageBox);
    WCHECK(alone.seen);
    WCHECK(alone.owner == nullptr);
    tray.Remove();
    DestroyWindow(trayOwner);
  }
}
