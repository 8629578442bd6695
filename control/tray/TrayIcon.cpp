#include "TrayIcon.h"

#include <shlwapi.h>

#include <cstddef>
#include <cstring>

#include "Dialog.h"
#include "SharedBlock.h"
#include "resource_ids.h"

namespace {

// The record as shell version 5 knows it (Windows 2000 and XP: up to the
// balloon's fields, in this build's own layout, so 504 bytes in 64-bit code),
// and as the shells before it do (Windows 95, 98, ME and NT 4.0: shell32 4.x,
// which takes the first version's size only). The fields used are in both.
constexpr DWORD kRecordSize = offsetof(NOTIFYICONDATAA, dwInfoFlags) + sizeof(DWORD);
constexpr DWORD kRecordSizeV1 = offsetof(NOTIFYICONDATAA, szTip) + 64;  // 88 in 32-bit code
static_assert(sizeof(void*) != 4 || kRecordSize == 488, "the version 5 record of 32-bit code");
constexpr UINT kBalloonMs = 10000;  // the shell keeps it at least 10 s, at most 30

// shell32's major version: DllGetVersion came with 4.71, so 4 without it.
DWORD ShellMajorVersion() {
  typedef HRESULT(CALLBACK * DllGetVersionFn)(DLLVERSIONINFO*);
  HMODULE shell = GetModuleHandleA("shell32.dll");
  auto get = shell ? reinterpret_cast<DllGetVersionFn>(
                         reinterpret_cast<void*>(GetProcAddress(shell, "DllGetVersion")))
                   : nullptr;
  DLLVERSIONINFO info = {};
  info.cbSize = sizeof info;
  return get && SUCCEEDED(get(&info)) ? info.dwMajorVersion : 4;
}

const char kTip[] = "Trevalis";

}  // namespace

DWORD TrayRecordSize(DWORD shellMajorVersion) {
  return shellMajorVersion >= 5 ? kRecordSize : kRecordSizeV1;
}

TrayIcon::TrayIcon() : TrayIcon(ShellMajorVersion()) {}

TrayIcon::TrayIcon(DWORD shellMajorVersion) : shellMajorVersion_(shellMajorVersion) {
  std::memset(&record_, 0, sizeof record_);
  record_.cbSize = TrayRecordSize(shellMajorVersion);
  record_.uID = kTrayIconId;
  record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record_.uCallbackMessage = kTrayCallbackMessage;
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

bool TrayIcon::CanShowBalloon() const { return present() && shellMajorVersion_ >= 5; }

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
  if (!CanShowBalloon()) return false;
  NOTIFYICONDATAA balloon = record_;
  // Up to the balloon's last field, in this build's own layout.
  balloon.cbSize = kRecordSize;
  balloon.uFlags = NIF_INFO;
  lstrcpynA(balloon.szInfo, text.c_str(), sizeof balloon.szInfo);
  lstrcpynA(balloon.szInfoTitle, title.c_str(), sizeof balloon.szInfoTitle);
  balloon.dwInfoFlags = NIIF_INFO;
  balloon.uTimeout = kBalloonMs;
  return Shell_NotifyIconA(NIM_MODIFY, &balloon) != FALSE;
}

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
