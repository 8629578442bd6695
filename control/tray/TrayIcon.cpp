/*
 * Keeps one notification-area icon in step with the settings and shows its right-click menu.
 * Refresh adds, modifies or removes the icon, depending on whether record_.hWnd is set; Remove and
 * Forget clear it, Forget without calling the shell, so that the next Refresh can add the icon
 * anew. ShowTrayCommandMenu uses none of this state.
 */
#include "TrayIcon.h"

#include <cstring>

#include "Dialog.h"
#include "SharedBlock.h"
#include "resource_ids.h"

namespace {

// The record as shell version 5 knows it (Windows 2000 and XP).
constexpr DWORD kRecordSize = 488;
static_assert(kRecordSize <= sizeof(NOTIFYICONDATAA), "the record holds the version 5 fields");

const char kTip[] = "Trevalis";

}  // namespace

TrayIcon::TrayIcon() {
  std::memset(&record_, 0, sizeof record_);
  record_.cbSize = kRecordSize;
  record_.uID = kTrayIconId;
  record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record_.uCallbackMessage = kTrayCallbackMessage;
  // The text takes 9 bytes with its terminator; even the oldest szTip holds 64.
  std::strcpy(record_.szTip, kTip);
}

TrayIcon::~TrayIcon() {
  if (picture_) DestroyIcon(picture_);
}

void TrayIcon::Refresh(HWND owner, bool checkboxChecked, uint32_t displayButtons) {
  if (!checkboxChecked && (displayButtons & trv::DB_MENU_BUTTONS)) {
    Remove();
    return;
  }
  int pictureId = (displayButtons & trv::DB_HOOKS_NEEDED) ? IDI_APP : IDI_APP_IDLE;
  // The notification area's icon size grows with the font size (20 at 120 DPI).
  HICON picture = (HICON)LoadImageA(framework::ResourceModule(), MAKEINTRESOURCEA(pictureId), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
  record_.hIcon = picture;
  // Decided before hWnd is set below: afterwards present() would be true even for an icon not yet
  // added.
  DWORD action = present() ? NIM_MODIFY : NIM_ADD;
  record_.hWnd = owner;
  Shell_NotifyIconA(action, &record_);
  // The shell has its own copy now.
  if (picture_) DestroyIcon(picture_);
  picture_ = picture;
}

void TrayIcon::Remove() {
  if (!present()) return;
  Shell_NotifyIconA(NIM_DELETE, &record_);
  // Cleared only after the call, since the shell finds the icon by hWnd and uID.
  record_.hWnd = nullptr;
}

void TrayIcon::Forget() { record_.hWnd = nullptr; }

void ShowTrayCommandMenu(HWND owner) {
  POINT cursor;
  GetCursorPos(&cursor);
  HMENU loaded = LoadMenuA(framework::ResourceModule(), MAKEINTRESOURCEA(IDM_TRAY));
  if (!loaded) return;
  HMENU popup = GetSubMenu(loaded, 0);
  int count = popup ? GetMenuItemCount(popup) : 0;
  if (count > 0) {
    SetMenuDefaultItem(popup, count - 1, TRUE);
    SetForegroundWindow(owner);
    // Lets the menu close when the user clicks elsewhere.
    PostMessageA(owner, WM_RBUTTONUP, 0, 0);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RIGHTALIGN, cursor.x, cursor.y, 0, owner, nullptr);
  }
  // TrackPopupMenu returns once the menu has closed. popup is part of loaded and goes with it.
  DestroyMenu(loaded);
}
