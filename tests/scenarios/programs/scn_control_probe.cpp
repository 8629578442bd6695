// Looks at the control program's window, tray icon and menus from outside,
// through what Wine shows: its notification area ("Wine System Tray" with
// one child window per icon), menu windows of class "#32768", message boxes
// and the windows the shell opens. One command per run; exit code 0 when
// the check held.
//   press <id>                  posts a click of the control window's button <id>
//   answer <string id|-> <button>   a message box or dialog of the control program
//                               is up (with string <id> of C:\Trevalis\TrvRes.dll as
//                               its text, unless -); it is answered with yes, no or ok
//   window-rect                 prints "X Y W H" of the control window
//   system-command <id>         posts WM_SYSCOMMAND <id> to the control window
//   window-of-class <class> <0|1>   the control program has (1) or has no (0) visible
//                               window of that class; prints the titles seen
//   tray-icons <n>              the notification area shows n icons
//   icon-rect                   prints "X Y W H", the first icon's place on the screen
//   tray-message <wParam> <mouse message>   posts the icon's callback message
//   taskbar-created             sends the registered "TaskbarCreated" to the control window
//   menus <n>                   n menu windows of the control program are up
//   keys <key>...               key presses for its open menu: up down left right return escape
//   explorer <title>            a folder window with this title opened; it is closed again
//   set-buttons <n>             DisplayButtons in the block
//   set-explore <0|1>           DisplayButtons bit 15 in the block
//   set-recent <path>...        the block's recent list
//   expect-visible | expect-hidden
//   expect-gone                 the control program ended, hwndControl is 0
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioLib.h"
#include "SharedBlock.h"

namespace {

constexpr DWORD kWaitMs = 20000;
constexpr UINT kTrayCallback = WM_USER + 11;
const char kTrayClass[] = "__winex11_standalone_tray";
const char kTrayIconClass[] = "__winex11_tray_icon";

HWND WaitForControl(std::unique_ptr<trv::SharedBlock>* block = nullptr) {
  DWORD start = GetTickCount();
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  for (;;) {
    if (scn::ReadSharedBlock(b.get())) {
      HWND hwnd = (HWND)(UINT_PTR)b->hwndControl;
      if (hwnd && IsWindow(hwnd)) {
        if (block) *block = std::move(b);
        return hwnd;
      }
    }
    if (GetTickCount() - start >= kWaitMs) return nullptr;
    Sleep(scn::kPollMs);
  }
}

std::vector<HWND> TrayIcons() {
  std::vector<HWND> icons;
  HWND tray = nullptr;
  while ((tray = FindWindowExA(nullptr, tray, kTrayClass, nullptr))) {
    if (!IsWindowVisible(tray)) continue;
    HWND icon = nullptr;
    while ((icon = FindWindowExA(tray, icon, kTrayIconClass, nullptr)))
      if (IsWindowVisible(icon)) icons.push_back(icon);
  }
  return icons;
}

int ExpectTrayIcons(int n) {
  DWORD start = GetTickCount();
  size_t count = 0;
  do {
    count = TrayIcons().size();
    if ((int)count == n) return 0;
    Sleep(scn::kPollMs);
  } while (GetTickCount() - start < kWaitMs);
  return scn::Fail("the notification area shows %u icon(s), expected %d", (unsigned)count, n);
}

int IconRect() {
  std::vector<HWND> icons = TrayIcons();
  if (icons.empty()) return scn::Fail("no icon in the notification area");
  RECT r;
  GetWindowRect(icons[0], &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}

std::vector<HWND> MenuWindows(DWORD processId) {
  std::vector<HWND> menus;
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, "#32768", nullptr)))
    if (IsWindowVisible(w) && scn::ProcessOf(w) == processId) menus.push_back(w);
  return menus;
}

// Whether the thread still runs a menu loop: Wine hides the menu window a
// moment before the loop ends, and a click on the icon meanwhile goes to the
// ending loop instead of opening a new menu.
bool InMenuLoop(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
}

int ExpectMenus(int n) {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  DWORD process = scn::ProcessOf(control);
  DWORD start = GetTickCount();
  size_t count = 0;
  bool looping = false;
  do {
    count = MenuWindows(process).size();
    looping = n == 0 && InMenuLoop(control);
    if ((int)count == n && !looping) return 0;
    Sleep(scn::kPollMs);
  } while (GetTickCount() - start < kWaitMs);
  if (looping) return scn::Fail("no menu window up, but the menu loop still runs");
  return scn::Fail("%u menu window(s) up, expected %d", (unsigned)count, n);
}

UINT KeyCode(const std::string& name) {
  if (name == "up") return VK_UP;
  if (name == "down") return VK_DOWN;
  if (name == "left") return VK_LEFT;
  if (name == "right") return VK_RIGHT;
  if (name == "return") return VK_RETURN;
  if (name == "escape") return VK_ESCAPE;
  return 0;
}

// The menu loop of the control window's thread takes keys posted to any of
// its windows, in order; a submenu opened by one key gets the next ones.
// Post only while a menu is up: otherwise the dialog takes them.
int Keys(int argc, char** argv) {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  for (int i = 2; i < argc; ++i) {
    UINT key = KeyCode(argv[i]);
    if (!key) return scn::Fail("unknown key %s", argv[i]);
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
  }
  return 0;
}

int Explorer(const char* title) {
  scn::WindowQuery query;
  query.className = "ExplorerWClass";
  query.title = title;
  HWND window = scn::WaitForTopWindow(query, kWaitMs);
  if (!window) return scn::Fail("no folder window \"%s\" opened", title);
  PostMessageA(window, WM_CLOSE, 0, 0);
  return scn::WaitForWindowGone(window, kWaitMs) ? 0 : scn::Fail("the folder window stays");
}

int SetRecent(int argc, char** argv) {
  bool ok = scn::EditSharedBlock([&](trv::SharedBlock* b) {
    b->nRecent = 0;
    for (int i = 2; i < argc && b->nRecent < trv::kMaxRecentDirs; ++i) {
      std::memset(b->recentDirs[b->nRecent], 0, trv::kDirLen);
      std::strncpy(b->recentDirs[b->nRecent], argv[i], trv::kDirLen - 1);
      ++b->nRecent;
    }
  });
  return ok ? 0 : scn::Fail("no block");
}

int ExpectVisible(bool visible) {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  DWORD start = GetTickCount();
  while (!IsWindowVisible(control) != !visible) {
    if (GetTickCount() - start >= kWaitMs)
      return scn::Fail("the control window is %s", visible ? "hidden" : "visible");
    Sleep(scn::kPollMs);
  }
  return 0;
}

int ExpectGone() {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return 0;  // nobody holds the block any more
  if (b->hwndControl) return scn::Fail("hwndControl is still %08x", b->hwndControl);
  return 0;
}

int Press(int id) {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  PostMessageA(control, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(control, id));
  return 0;
}

int Answer(const char* stringId, const char* button) {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  int buttonId = !std::strcmp(button, "yes") ? IDYES : !std::strcmp(button, "no") ? IDNO : IDOK;
  DWORD process = scn::ProcessOf(control);
  DWORD start = GetTickCount();
  HWND box = nullptr;
  while (!box && GetTickCount() - start < kWaitMs) {
    HWND w = nullptr;
    while (!box && (w = FindWindowExA(nullptr, w, "#32770", nullptr)))
      if (w != control && IsWindowVisible(w) && scn::ProcessOf(w) == process) box = w;
    if (!box) Sleep(scn::kPollMs);
  }
  if (!box) return scn::Fail("no message box showed");
  std::string text = scn::TextOf(GetDlgItem(box, 0xFFFF));
  scn::Log("probe: message box \"%s\": %s", scn::TextOf(box).c_str(), text.c_str());
  if (std::strcmp(stringId, "-")) {
    HMODULE res = LoadLibraryExA("C:\\Trevalis\\TrvRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char expected[1024] = "";
    if (!res || LoadStringA(res, std::atoi(stringId), expected, sizeof expected) <= 0)
      return scn::Fail("no string %s in TrvRes.dll", stringId);
    if (text != expected) return scn::Fail("expected: %s", expected);
  }
  if (!GetDlgItem(box, buttonId)) return scn::Fail("the box has no %s button", button);
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
  return scn::WaitForWindowGone(box, kWaitMs) ? 0 : scn::Fail("the message box stays");
}

int WindowOfClass(const char* className, bool wanted) {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  DWORD process = scn::ProcessOf(control);
  DWORD start = GetTickCount();
  for (;;) {
    HWND found = nullptr, w = nullptr;
    while (!found && (w = FindWindowExA(nullptr, w, className, nullptr)))
      if (IsWindowVisible(w) && scn::ProcessOf(w) == process) found = w;
    if (found) scn::Log("probe: %s \"%s\"", className, scn::TextOf(found).c_str());
    if ((found != nullptr) == wanted) return 0;
    if (GetTickCount() - start >= kWaitMs) break;
    Sleep(scn::kPollMs);
  }
  return scn::Fail("a window of class %s is %s", className, wanted ? "missing" : "still there");
}

int WindowRect() {
  HWND control = WaitForControl();
  if (!control) return scn::Fail("no control program");
  RECT r;
  GetWindowRect(control, &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("no command");
  std::string cmd = argv[1];
  if (cmd == "tray-icons" && argc > 2) return ExpectTrayIcons(std::atoi(argv[2]));
  if (cmd == "icon-rect") return IconRect();
  if (cmd == "tray-message" && argc > 3) {
    HWND control = WaitForControl();
    if (!control) return scn::Fail("no control program");
    PostMessageA(control, kTrayCallback, std::strtoul(argv[2], nullptr, 0),
                 std::strtoul(argv[3], nullptr, 0));
    return 0;
  }
  if (cmd == "taskbar-created") {
    HWND control = WaitForControl();
    if (!control) return scn::Fail("no control program");
    DWORD_PTR result;
    SendMessageTimeoutA(control, RegisterWindowMessageA("TaskbarCreated"), 0, 0, SMTO_NORMAL,
                        5000, &result);
    return 0;
  }
  if (cmd == "menus" && argc > 2) return ExpectMenus(std::atoi(argv[2]));
  if (cmd == "keys") return Keys(argc, argv);
  if (cmd == "explorer" && argc > 2) return Explorer(argv[2]);
  if (cmd == "set-explore" && argc > 2) {
    bool on = std::atoi(argv[2]) != 0;
    bool ok = scn::EditSharedBlock([on](trv::SharedBlock* b) {
      b->DisplayButtons = on ? (b->DisplayButtons | trv::DB_EXPLORE_VERB)
                             : (b->DisplayButtons & ~trv::DB_EXPLORE_VERB);
    });
    return ok ? 0 : scn::Fail("no block");
  }
  if (cmd == "set-buttons" && argc > 2) {
    uint32_t buttons = (uint32_t)std::strtoul(argv[2], nullptr, 0);
    return scn::EditSharedBlock([buttons](trv::SharedBlock* b) { b->DisplayButtons = buttons; })
               ? 0
               : scn::Fail("no block");
  }
  if (cmd == "set-recent") return SetRecent(argc, argv);
  if (cmd == "press" && argc > 2) return Press(std::atoi(argv[2]));
  if (cmd == "answer" && argc > 3) return Answer(argv[2], argv[3]);
  if (cmd == "window-rect") return WindowRect();
  if (cmd == "window-of-class" && argc > 3) return WindowOfClass(argv[2], std::atoi(argv[3]) != 0);
  if (cmd == "system-command" && argc > 2) {
    HWND control = WaitForControl();
    if (!control) return scn::Fail("no control program");
    PostMessageA(control, WM_SYSCOMMAND, std::atoi(argv[2]), 0);
    return 0;
  }
  if (cmd == "expect-visible") return ExpectVisible(true);
  if (cmd == "expect-hidden") return ExpectVisible(false);
  if (cmd == "expect-gone") return ExpectGone();
  return scn::Fail("unknown command %s", cmd.c_str());
}
