// Drives and checks the folder menus of the hook library from the outside,
// one step per call, next to a running hook_harness; the scenario script
// clicks the buttons with xdotool in between. Keys go in through SendInput
// (xdotool's keys do not reach Wine's windows without a window manager).
//   scn_menu ready | stop-harness      waits for hook_harness / tells it to stop
//   scn_menu compile [TARGET...]       writes the test favourites into the block, with a text
//                                      favourite for each TARGET after Tool (FavoritesRegion.h)
//   scn_menu compile-large             the same with 1,000 favourites on three levels
//   scn_menu control [decoy]           plays the control window until closed; a decoy
//                                      ("menu decoy") lacks the control window's property
//                                      and takes hwndControl, as a stale handle would name it
//   scn_menu point-control TITLE       writes that window into hwndControl
//   scn_menu recent [sort] [num] [fromwin] DIR...   sets the recent list and its options
//   scn_menu notepad-dialog NAME [save]   opens notepad's Open (Save As) dialog with NAME in its box
//   scn_menu explorer                  shows an Explorer-type fixture window until closed
//   scn_menu expect-lbutton-up TITLE|HWND   the fixture's thread sees the left mouse button up
//   scn_menu post-key TITLE|HWND VK    posts a key press (no input, so the thread's key state stays)
//   scn_menu browse                    shows a browse-for-folder dialog; prints SELECTED
//   scn_menu buttons TITLE|HWND        prints WINDOW, FAVORITES x y and RECENT x y
//   scn_menu keys ITEMS KEY...         waits for a menu of ITEMS items, then types the keys
//   scn_menu expect-dialog HWND FOLDER NAME
//   scn_menu expect-command ID COUNT [TITLE]   the control window (or the window TITLE) got
//                                      command 1014 with ID (1241: the refresh) COUNT times
//   scn_menu expect-transfer TEXT FOLDER
//   scn_menu expect-text TITLE|HWND ID TEXT   a control of the window reads TEXT
//   scn_menu expect-window TITLE       a window with this title appears
//   scn_menu expect-foreground control|TITLE|HWND
//   scn_menu activate TITLE|HWND       brings the window forward
//   scn_menu settle TITLE|HWND         waits until the window can take the next click
//   scn_menu spoil template|offset     writes junk over the favourites region
//   scn_menu retarget FROM TO          rewrites a target in the region's path table (TO no longer)
//   scn_menu expect-recent DIR...      the recent list holds exactly these entries
//   scn_menu slot-edit TITLE|HWND BOX  writes BOX (a handle) into the window's slot as its hwndEdit
//   scn_menu expect-no-menu TITLE|HWND no menu comes up and the window answers
//   scn_menu expect-file PATH          the file appears
//   scn_menu expect-no-file PATH       the file does not appear for a while
//   scn_menu close|accept TITLE|HWND   closes a window (a dialog with Cancel or OK)
//   scn_menu mark PATH                 creates the file (a program a favourite starts)
// Exit code 0 when the step did what it should.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FavoritesRegion.h"
#include "MutexM.h"
#include "NotepadDialog.h"
#include "ScenarioLib.h"
#include "WindowDrive.h"
#include "hook_common.h"

using namespace drive;

namespace {

constexpr UINT kAskCommandCount = WM_APP + 1;  // lParam: the 1014 argument; 1241 counts refreshes
constexpr const char kControlClass[] = "TrvMenuControl";
constexpr const char kExplorerTitle[] = "menu:explorer";
constexpr const char kBrowseTitle[] = "menu:browse";
// A refresh from the Windows list puts this folder at the front, so a menu
// built after it shows one more entry.
constexpr const char kRefreshedFolder[] = "C:\\Refreshed\\";

trv::SharedBlock* Block() {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) scn::Fail("no shared block");
  return b;
}

// --- The control window ---------------------------------------------------------

std::vector<LPARAM> g_commands;
int g_refreshes;

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && wParam == trv::CMD_FROM_HOOK) {
    scn::Log("control: command 1014, %ld", long(lParam));
    g_commands.push_back(lParam);
    return 0;
  }
  if (msg == WM_COMMAND && wParam == trv::CMD_RECENT_FROM_WIN) {
    // As the Windows-recent import would: the list changes, under mutex M,
    // before the menu is built.
    trv::SharedBlock* b = hk::OpenBlock();
    trv::MutexMHold m;
    if (b && m && b->nRecent < b->nMaxRecent) {
      std::memmove(b->recentDirs[1], b->recentDirs[0], size_t(b->nRecent) * trv::kDirLen);
      lstrcpyA(b->recentDirs[0], kRefreshedFolder);
      ++b->nRecent;
    }
    ++g_refreshes;
    scn::Log("control: refresh %d", g_refreshes);
    return 0;
  }
  if (msg == kAskCommandCount) {
    if (lParam == LPARAM(trv::CMD_RECENT_FROM_WIN)) return g_refreshes;
    int n = 0;
    for (LPARAM c : g_commands) n += c == lParam;
    return n;
  }
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int RunLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

int Control(bool decoy) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ControlProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kControlClass;
  RegisterClassA(&wc);
  // Visible, clear of the windows under test: fixed commands bring it forward.
  HWND w = CreateWindowExA(0, kControlClass, decoy ? "menu decoy" : "menu control", WS_OVERLAPPEDWINDOW,
                           decoy ? 560 : 780, 600, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
  if (!decoy) SetPropA(w, trv::kControlWindowProp, reinterpret_cast<HANDLE>(UINT_PTR(trv::kControlWindowMark)));
  b->hwndControl = hk::HandleValue(w);
  ShowWindow(w, SW_SHOW);
  scn::Log("CONTROL %p", static_cast<void*>(w));
  return RunLoop();
}

HWND ControlWindow() { return FindWindowA(kControlClass, "menu control"); }

int PointControl(HWND w) {
  trv::SharedBlock* b = Block();
  if (!b || !w) return scn::Fail("point-control: no block or no window");
  b->hwndControl = hk::HandleValue(w);
  return 0;
}

// --- Recent list -------------------------------------------------------------------

int SetRecent(int argc, char** argv) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  b->RecentSort = b->bRecAddNum = b->RecentFromWin = 0;
  std::memset(b->recentDirs, 0, sizeof b->recentDirs);
  int n = 0;
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "sort"))
      b->RecentSort = 1;
    else if (!std::strcmp(argv[i], "num"))
      b->bRecAddNum = 1;
    else if (!std::strcmp(argv[i], "fromwin"))
      b->RecentFromWin = 1;
    else if (n < trv::kMaxRecentDirs)
      lstrcpynA(b->recentDirs[n++], argv[i], trv::kDirLen);
  }
  b->nMaxRecent = trv::kMaxRecentDirs;
  b->nRecent = int16_t(n);
  return 0;
}

// --- Windows to drive -----------------------------------------------------------------

// Waits for the window's buttons; prints the centres of the two menu buttons.
int PrintButtons(HWND hwnd) {
  trv::SharedBlock* b = Block();
  if (!b || !hwnd) return scn::Fail("buttons: no block or no window");
  trv::WindowSlot* s = nullptr;
  bool laidOut = hk::WaitFor([&] {
    s = SlotOf(b, hwnd);
    return s && s->active && (s->btnKind[2] == trv::BTN_FAVORITES || s->btnKind[3] == trv::BTN_RECENT);
  });
  if (!laidOut) return scn::Fail("buttons: the window has no menu buttons");
  RECT r;
  GetWindowRect(hwnd, &r);
  scn::Log("WINDOW %p", static_cast<void*>(hwnd));
  const char* names[] = {"FAVORITES", "RECENT"};
  for (int i = 2; i < 4; ++i) {
    const trv::Rect32& rc = s->rcButton[i];
    if (s->btnKind[i])
      scn::Log("%s %ld %ld", names[i - 2], r.left + (rc.left + rc.right) / 2, r.top + (rc.top + rc.bottom) / 2);
  }
  return 0;
}

int NotepadDialog(const char* name, bool save) {
  HWND notepadWindow = notepad::FindNotepad();
  if (!notepadWindow) return scn::Fail("no notepad window");
  HWND dialog = notepad::OpenDialog(notepadWindow, save ? notepad::kFileSaveAs : notepad::kFileOpen);
  HWND edit = dialog ? notepad::FileNameEdit(dialog) : nullptr;
  if (!edit) return scn::Fail("no file dialog with a file-name box");
  DWORD_PTR result;
  SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name), SMTO_NORMAL, 5000, &result);
  return PrintButtons(dialog);
}

constexpr UINT kAskLButtonDown = WM_APP + 2;  // answered by the fixture windows

LRESULT CALLBACK FixtureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  if (msg == kAskLButtonDown) return (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The class and child of an Explorer-type window; Wine's own explorer is not one.
int Explorer() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FixtureProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "CabinetWClass";
  RegisterClassA(&wc);
  wc.lpszClassName = "SHELLDLL_DefView";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "CabinetWClass", kExplorerTitle, WS_OVERLAPPEDWINDOW, 100, 100, 500, 300, nullptr,
                           nullptr, wc.hInstance, nullptr);
  CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, w, nullptr, wc.hInstance,
                  nullptr);
  ShowWindow(w, SW_SHOW);
  return RunLoop();
}

// Starts at C:\ under a title the script finds the dialog by.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM) {
  if (msg == BFFM_INITIALIZED) {
    SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>("C:\\"));
    SetWindowTextA(hwnd, kBrowseTitle);
  }
  return 0;
}

// Shell and COM are bound at run time: the scenario programs link user32 and comdlg32 only.
int Browse() {
  typedef HRESULT(WINAPI * CoInitializeFn)(void*);
  typedef LPITEMIDLIST(WINAPI * BrowseFn)(BROWSEINFOA*);
  typedef BOOL(WINAPI * PathFn)(LPCITEMIDLIST, char*);
  HMODULE shell = LoadLibraryA("shell32.dll");
  auto init = reinterpret_cast<CoInitializeFn>(GetProcAddress(LoadLibraryA("ole32.dll"), "CoInitialize"));
  auto browse = reinterpret_cast<BrowseFn>(GetProcAddress(shell, "SHBrowseForFolderA"));
  auto pathOf = reinterpret_cast<PathFn>(GetProcAddress(shell, "SHGetPathFromIDListA"));
  if (!init || !browse || !pathOf) return scn::Fail("browse: shell functions missing");
  init(nullptr);
  BROWSEINFOA bi = {};
  bi.lpszTitle = kBrowseTitle;
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = BrowseCallback;
  LPITEMIDLIST chosen = browse(&bi);
  char path[MAX_PATH] = "";
  if (!chosen || !pathOf(chosen, path)) return scn::Fail("browse: nothing chosen");
  scn::Log("SELECTED %s", path);
  return 0;
}

// --- Menus and keys --------------------------------------------------------------------

// A menu on screen: Wine shows it as a top-level window of class "#32768".
HWND WaitForMenu() {
  scn::WindowQuery q;
  q.className = "#32768";
  return scn::WaitForTopWindow(q, 5000);
}

WORD KeyCode(const char* name) {
  struct {
    const char* name;
    WORD vk;
  } named[] = {{"down", VK_DOWN}, {"up", VK_UP}, {"right", VK_RIGHT}, {"left", VK_LEFT},
               {"return", VK_RETURN}, {"escape", VK_ESCAPE}};
  for (auto& n : named)
    if (!std::strcmp(name, n.name)) return n.vk;
  char c = name[0];
  if (name[1] == 0 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return WORD(c);
  if (name[1] == 0 && c >= 'a' && c <= 'z') return WORD(c - 'a' + 'A');
  return 0;
}

// The number of items a menu window shows, from its height: Wine draws text
// items 17 pixels high inside a 3-pixel frame. Only for menus without separators.
constexpr int kMenuItemHeight = 17;
constexpr int kMenuFrame = 3;

int MenuRows(HWND menu, int* height) {
  RECT r;
  GetWindowRect(menu, &r);
  *height = r.bottom - r.top;
  return (*height - 2 * kMenuFrame + kMenuItemHeight / 2) / kMenuItemHeight;
}

int Keys(int items, int argc, char** argv) {
  HWND menu = WaitForMenu();
  if (!menu) return scn::Fail("keys: no menu on screen");
  if (items >= 0) {
    int height;
    int rows = MenuRows(menu, &height);
    scn::Log("keys: menu %d pixels high, %d rows", height, rows);
    if (rows != items) return scn::Fail("keys: the menu shows %d rows, wanted %d", rows, items);
  }
  for (int i = 0; i < argc; ++i) {
    WORD vk = KeyCode(argv[i]);
    if (!vk) return scn::Fail("keys: unknown key %s", argv[i]);
    SendKey(vk);
    Sleep(100);  // each key is a step of the menu's own loop
  }
  return 0;
}

// --- Checks -----------------------------------------------------------------------------

// GetWindowText does not ask a window of another process for its text.
std::string TextOfControl(HWND hwnd) {
  char text[MAX_PATH] = "";
  DWORD_PTR result;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &result);
  return text;
}

int ExpectDialog(HWND dialog, const char* folder, const char* name) {
  std::string shown, box;
  HWND edit = notepad::FileNameEdit(dialog);
  bool ok = hk::WaitFor([&] {
    box = edit ? TextOfControl(edit) : "";
    return scn::GetDialogFolder(dialog, &shown, nullptr, 2000) && lstrcmpiA(shown.c_str(), folder) == 0 &&
           box == name;
  }, 10000);
  scn::Log("dialog: folder \"%s\", box \"%s\"", shown.c_str(), box.c_str());
  return ok ? 0 : scn::Fail("the dialog should show %s with \"%s\" in its box", folder, name);
}

int ExpectCommand(long id, int count, HWND control) {
  if (!control) return scn::Fail("no control window");
  DWORD_PTR n = 0;
  auto counted = [&] {
    return SendMessageTimeoutA(control, kAskCommandCount, 0, id, SMTO_NORMAL, 2000, &n) && int(n) == count;
  };
  // A command that must not come is given time to show (sent messages
  // overtake posted ones).
  if (count == 0)
    hk::WaitFor([&] { return !counted(); }, 1500);
  else
    hk::WaitFor(counted, 5000);
  scn::Log("control: command %ld came %d times", id, int(n));
  return int(n) == count ? 0 : scn::Fail("command %ld came %d times, wanted %d", id, int(n), count);
}

// The text of a control (id) of a window, as its window procedure answers it.
int ExpectText(HWND window, int id, const char* text) {
  HWND control = window ? GetDlgItem(window, id) : nullptr;
  std::string shown;
  bool ok = control && hk::WaitFor([&] { return (shown = TextOfControl(control)) == text; }, 5000);
  scn::Log("text of %d: \"%s\"", id, shown.c_str());
  return ok ? 0 : scn::Fail("control %d should read \"%s\"", id, text);
}

int ExpectTransfer(const char* text, const char* folder) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  const char* t = b->szTransfer;
  size_t len = strnlen(t, sizeof b->szTransfer);
  const char* f = len + 1 < sizeof b->szTransfer ? t + len + 1 : "";
  scn::Log("transfer: \"%s\" + \"%s\"", t, f);
  return std::strcmp(t, text) == 0 && std::strcmp(f, folder) == 0 ? 0 : scn::Fail("transfer not as expected");
}

// "control" names the control window.
int ExpectForeground(const char* which) {
  HWND want = std::strcmp(which, "control") == 0 ? ControlWindow() : FindByTitleOrHandle(which);
  HWND fg = nullptr;
  bool ok = want && hk::WaitFor([&] { return (fg = GetForegroundWindow()) == want; }, 5000);
  scn::Log("foreground: %p (%s), wanted %p", static_cast<void*>(fg), scn::ClassOf(fg).c_str(), static_cast<void*>(want));
  return ok ? 0 : scn::Fail("the foreground window is not %s", which);
}

int ExpectRecent(int argc, char** argv) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  bool same = b->nRecent == argc;
  for (int i = 0; i < b->nRecent && i < trv::kMaxRecentDirs; ++i) {
    std::string entry(b->recentDirs[i], strnlen(b->recentDirs[i], trv::kDirLen));
    scn::Log("recent %d: %s", i, entry.c_str());
    same = same && i < argc && entry == argv[i];
  }
  return same ? 0 : scn::Fail("the recent list is not as expected (%d entries wanted)", argc);
}

int SlotEdit(HWND window, const char* box) {
  trv::SharedBlock* b = Block();
  trv::WindowSlot* s = b && window ? SlotOf(b, window) : nullptr;
  if (!s) return scn::Fail("slot-edit: the window has no slot");
  s->hwndEdit = hk::HandleValue(FindByTitleOrHandle(box));
  return 0;
}

// After a click on a menu button: no menu comes up, and the window still answers.
int ExpectNoMenu(HWND window) {
  scn::WindowQuery q;
  q.className = "#32768";
  if (HWND menu = scn::WaitForTopWindow(q, 1500)) return scn::Fail("a menu came up: %p", static_cast<void*>(menu));
  DWORD_PTR result;
  if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result)) return scn::Fail("the window hangs");
  return 0;
}

// A menu opened without the mouse must leave the thread's keyboard state as
// it was: no left button held that the user never pressed.
int ExpectLButtonUp(HWND window) {
  DWORD_PTR down = 1;
  if (!window || !SendMessageTimeoutA(window, kAskLButtonDown, 0, 0, SMTO_NORMAL, 5000, &down))
    return scn::Fail("expect-lbutton-up: the window does not answer");
  return down ? scn::Fail("the window's thread sees the left button held") : 0;
}

int ExpectFile(const char* path) {
  if (hk::WaitFor([&] { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }, 10000)) return 0;
  return scn::Fail("no file %s", path);
}

// A dialog is closed with its Cancel or (accept) OK command, any other window with WM_CLOSE.
int Close(HWND hwnd, bool accept) {
  if (!hwnd) return scn::Fail("close: no window");
  if (scn::ClassOf(hwnd) == "#32770")
    PostMessageA(hwnd, WM_COMMAND, accept ? IDOK : IDCANCEL, 0);
  else
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return scn::WaitForWindowGone(hwnd, 10000) ? 0 : scn::Fail("close: the window stayed");
}

int ExpectNoFile(const char* path) {
  Sleep(1500);
  return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES ? 0 : scn::Fail("a file %s appeared", path);
}

int Mark(const char* path) {
  HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "ready") return notepad::WaitForHarness() ? 0 : scn::Fail("the hook harness is not ready");
  if (cmd == "stop-harness") return notepad::StopHarness(), 0;
  if (cmd == "compile") return region::Compile(Block(), argc - 2, argv + 2);
  if (cmd == "compile-large") return region::CompileLarge(Block());
  if (cmd == "control") return Control(argc == 3 && !std::strcmp(argv[2], "decoy"));
  if (cmd == "point-control" && argc == 3) return PointControl(FindByTitleOrHandle(argv[2]));
  if (cmd == "recent") return SetRecent(argc - 2, argv + 2);
  if (cmd == "notepad-dialog" && (argc == 3 || argc == 4))
    return NotepadDialog(argv[2], argc == 4 && !std::strcmp(argv[3], "save"));
  if (cmd == "explorer") return Explorer();
  if (cmd == "browse") return Browse();
  if (cmd == "buttons" && argc == 3) return PrintButtons(FindByTitleOrHandle(argv[2]));
  if (cmd == "keys" && argc >= 3) return Keys(std::atoi(argv[2]), argc - 3, argv + 3);
  if (cmd == "expect-dialog" && argc == 5) return ExpectDialog(ParseWindow(argv[2]), argv[3], argv[4]);
  if (cmd == "expect-command" && (argc == 4 || argc == 5))
    return ExpectCommand(std::atol(argv[2]), std::atoi(argv[3]), argc == 5 ? FindByTitleOrHandle(argv[4]) : ControlWindow());
  if (cmd == "expect-text" && argc == 5) return ExpectText(FindByTitleOrHandle(argv[2]), std::atoi(argv[3]), argv[4]);
  if (cmd == "expect-transfer" && argc == 4) return ExpectTransfer(argv[2], argv[3]);
  if (cmd == "expect-window" && argc == 3) return FindByTitleOrHandle(argv[2]) ? 0 : scn::Fail("no window %s", argv[2]);
  if (cmd == "expect-foreground" && argc == 3) return ExpectForeground(argv[2]);
  if (cmd == "expect-no-menu" && argc == 3) return ExpectNoMenu(FindByTitleOrHandle(argv[2]));
  if (cmd == "activate" && argc == 3) return Activate(FindByTitleOrHandle(argv[2]));
  if (cmd == "settle" && argc == 3) return Settle(FindByTitleOrHandle(argv[2]));
  if (cmd == "spoil" && argc == 3) return region::Spoil(Block(), argv[2]);
  if (cmd == "retarget" && argc == 4) return region::Retarget(Block(), argv[2], argv[3]);
  if (cmd == "expect-recent") return ExpectRecent(argc - 2, argv + 2);
  if (cmd == "slot-edit" && argc == 4) return SlotEdit(FindByTitleOrHandle(argv[2]), argv[3]);
  if (cmd == "expect-file" && argc == 3) return ExpectFile(argv[2]);
  if (cmd == "expect-no-file" && argc == 3) return ExpectNoFile(argv[2]);
  if (cmd == "post-key" && argc == 4)
    return PostMessageA(FindByTitleOrHandle(argv[2]), WM_KEYDOWN, std::strtoul(argv[3], nullptr, 0), 1) ? 0 : 1;
  if (cmd == "expect-lbutton-up" && argc == 3) return ExpectLButtonUp(FindByTitleOrHandle(argv[2]));
  if (cmd == "close" && argc == 3) return Close(FindByTitleOrHandle(argv[2]), false);
  if (cmd == "accept" && argc == 3) return Close(FindByTitleOrHandle(argv[2]), true);
  if (cmd == "mark" && argc == 3) return Mark(argv[2]);
  return scn::Fail("usage: see the head of scn_menu.cpp");
}
