// The control program's icon in the notification area. One record for the
// whole run; its window field tells whether the icon is there. The shell's
// answers are not checked: the mark follows the calls made.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

// The icon's callback message; lParam is the mouse message. wParam 100 is
// the icon's own; 0 and 1 ask the control window to update the icon in
// refresh or remove mode.
constexpr UINT kTrayCallbackMessage = WM_USER + 11;
constexpr UINT kTrayIconId = 100;
constexpr WPARAM kTrayRefresh = 0;
constexpr WPARAM kTrayRemove = 1;

// The size of the icon record for a shell of that major version: version 5's
// record from 5 on, the first version's before.
DWORD TrayRecordSize(DWORD shellMajorVersion);

class TrayIcon {
 public:
  TrayIcon();
  // As a shell of that major version would have it (tests).
  explicit TrayIcon(DWORD shellMajorVersion);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  bool present() const { return record_.hWnd != nullptr; }

  // Shown when the tray-icon check box is checked or no Favourites, Recent
  // or roll-up button is in use (so the program stays reachable); otherwise
  // removed. The picture tells whether title-bar buttons are on.
  void Refresh(HWND owner, bool checkboxChecked, uint32_t displayButtons);
  void Remove();
  // The taskbar was created again: the old icon died with the old one.
  void Forget();

  // Whether a balloon can come from the icon: it is there and the shell is
  // version 5 or later (older ones know no balloons).
  bool CanShowBalloon() const;
  // A balloon with `text` over the icon; false when none could be shown.
  bool ShowBalloon(const std::string& title, const std::string& text);

 private:
  NOTIFYICONDATAA record_;
  DWORD shellMajorVersion_;
  HICON picture_ = nullptr;
};

// The right-click menu: the first pop-up of menu 131 at the cursor; the
// chosen item arrives as WM_COMMAND at owner.
void ShowTrayCommandMenu(HWND owner);
