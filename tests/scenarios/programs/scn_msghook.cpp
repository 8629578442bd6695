// Drives the message hook from the outside, one step per call, next to a
// running hook_harness (and scn_menu's stand-in control window). Keys go in
// through SendInput from inside Wine; clicks come from the script (xdotool).
//   scn_msghook set FIELD VALUE          wFavKey wFavMod wRecKey wRecMod bSwitchYZ nWantClickDir
//                                        DetailesView DisplayButtons
//   scn_msghook key HWND MODS KEY menu|open|none
//       with the window forward, holds MODS (ctrl, shift, alt joined by +, or -)
//       and presses KEY (f2, f3, a letter); a menu must (or must not) come up.
//       The modifiers stay down until then; a menu is closed with Escape
//       (`open`: left open for the next step).
//   scn_msghook type HWND KEY[:SCAN]...  types keys (with the given scan codes) into the window
//   scn_msghook browse HWND FOLDER       sends a file dialog to FOLDER as a user would
//   scn_msghook set-box HWND TEXT        sets the file-name box of a file dialog
//   scn_msghook expect-box HWND TEXT     the file-name box reads TEXT
//   scn_msghook focus HWND box|list      moves the keyboard focus to the dialog's file-name box, or
//                                        to its file list with the first item selected
//   scn_msghook expect-label-edit HWND yes|no   the file list is (not) editing an item's name
//   scn_msghook fixture explorer|plain|owned|tool TITLE FOLDER X Y
//       a window of this process that counts the clicks into it (GWLP_USERDATA);
//       an Explorer-type one shows FOLDER in its address box, a plain one runs in FOLDER;
//       an owned one is a pop-up owned by an Explorer-type window ("TITLE owner")
//       of another thread of this process; a tool one is such a pop-up as a tool
//       window, which gets no slot of its own
//   scn_msghook hang TITLE MS            the window's thread stops answering for MS ms
//   scn_msghook point TITLE|HWND [top]   prints "x y", a point low in the window's client area
//                                        (top: at the top, where a fixture's address box is)
//   scn_msghook expect-clicks TITLE N    the fixture has taken N clicks
//   scn_msghook expect-keys TITLE N      the fixture has taken N presses of F2
//   scn_msghook transfer TEXT            writes szTransfer
//   scn_msghook expect-transfer TEXT [steady]   szTransfer reads TEXT (steady: for a while)
//   scn_msghook expect-folder HWND FOLDER   the dialog shows FOLDER
//   scn_msghook nav HWND FOLDER          sends NAV_MAGIC to the dialog with FOLDER in szTransfer
//   scn_msghook modal TITLE|HWND open|close   command 1000 opens the fixture dialog's own
//                                        message box / the box is closed
//   scn_msghook expect-columns HWND [NAME]  each column of the dialog's list shows its header
//                                        text whole (and the first one the item NAME)
// Exit code 0 when the step did what it should.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "NotepadDialog.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

constexpr DWORD kMenuWaitMs = 5000;
// How long a key or a click is given to show an effect that must not come.
constexpr DWORD kQuietMs = 1500;
constexpr int ID_ADDRESS_BAR = 40965;
constexpr int ID_ADDRESS_BOX = 41477;
constexpr UINT kMsgHang = WM_APP + 5;  // wParam: milliseconds the fixture's thread sleeps
constexpr DWORD kLongestHangMs = 30000;
constexpr WPARAM kCmdShowBox = 1000;  // scn_navfix's pump dialog shows a message box

HWND FindByTitleOrHandle(const char* arg) {
  if (arg[0] == '0' && arg[1] == 'x') return reinterpret_cast<HWND>(std::strtoul(arg, nullptr, 0));
  scn::WindowQuery q;
  q.title = arg;
  return scn::WaitForTopWindow(q, hk::kWaitMs);
}

trv::SharedBlock* Block() {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) scn::Fail("no shared block");
  return b;
}

int Set(const char* field, const char* value) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  long v = std::strtol(value, nullptr, 0);
  if (!std::strcmp(field, "wFavKey")) b->wFavKey = uint16_t(v);
  else if (!std::strcmp(field, "wFavMod")) b->wFavMod = uint16_t(v);
  else if (!std::strcmp(field, "wRecKey")) b->wRecKey = uint16_t(v);
  else if (!std::strcmp(field, "wRecMod")) b->wRecMod = uint16_t(v);
  else if (!std::strcmp(field, "bSwitchYZ")) b->bSwitchYZ = uint8_t(v);
  else if (!std::strcmp(field, "nWantClickDir")) b->nWantClickDir = int32_t(v);
  else if (!std::strcmp(field, "DetailesView")) b->DetailesView = uint32_t(v);
  else if (!std::strcmp(field, "DisplayButtons")) b->DisplayButtons = uint32_t(v);
  else return scn::Fail("set: unknown field %s", field);
  return 0;
}

// --- Keys --------------------------------------------------------------------------

WORD KeyCode(const std::string& name) {
  if (name.size() >= 2 && (name[0] == 'f' || name[0] == 'F')) {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return WORD(VK_F1 + n - 1);
  }
  if (name == "escape") return VK_ESCAPE;
  if (name == "home") return VK_HOME;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return WORD(name[0] - 'a' + 'A');
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return WORD(name[0]);
  return 0;
}

void SendKeyEvent(WORD vk, WORD scan, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

void SendKey(WORD vk, WORD scan = 0) {
  SendKeyEvent(vk, scan, false);
  SendKeyEvent(vk, scan, true);
}

bool ParseModifiers(const char* mods, std::vector<WORD>* out) {
  if (!std::strcmp(mods, "-")) return true;
  std::string s = mods;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('+', start);
    std::string m = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (m == "ctrl") out->push_back(VK_CONTROL);
    else if (m == "shift") out->push_back(VK_SHIFT);
    else if (m == "alt") out->push_back(VK_MENU);
    else return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

HWND WaitForMenu(DWORD timeoutMs) {
  scn::WindowQuery q;
  q.className = "#32768";
  return scn::WaitForTopWindow(q, timeoutMs);
}

bool Activate(HWND window) {
  SetForegroundWindow(window);
  return hk::WaitFor([&] { return GetForegroundWindow() == window; }, 5000);
}

// The hook reads the modifiers when the key is taken from the queue, so they
// are held until the outcome is known.
enum class MenuWanted { kNone, kClosed, kOpen };

int Key(HWND window, const char* mods, const char* key, MenuWanted want) {
  bool wantMenu = want != MenuWanted::kNone;
  std::vector<WORD> modifiers;
  WORD vk = KeyCode(key);
  if (!window || !vk || !ParseModifiers(mods, &modifiers)) return scn::Fail("key: bad arguments");
  if (!Activate(window)) return scn::Fail("key: the window cannot be brought forward");
  for (WORD m : modifiers) SendKeyEvent(m, 0, false);
  SendKeyEvent(vk, 0, false);
  HWND menu = WaitForMenu(wantMenu ? kMenuWaitMs : kQuietMs);
  SendKeyEvent(vk, 0, true);
  for (size_t i = modifiers.size(); i-- > 0;) SendKeyEvent(modifiers[i], 0, true);
  if (menu && want != MenuWanted::kOpen) {
    SendKey(VK_ESCAPE);
    if (!scn::WaitForWindowGone(menu, 5000)) return scn::Fail("key: the menu stays after Escape");
  }
  scn::Log("key %s %s: %s", mods, key, menu ? "menu" : "no menu");
  if (wantMenu != (menu != nullptr)) return scn::Fail("key %s %s: wanted %s", mods, key, wantMenu ? "a menu" : "no menu");
  return 0;
}

// KEY or KEY:SCAN (hexadecimal scan code).
int Type(HWND window, int argc, char** argv) {
  if (!window || !Activate(window)) return scn::Fail("type: the window cannot be brought forward");
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    size_t colon = arg.find(':');
    WORD vk = KeyCode(arg.substr(0, colon));
    WORD scan = colon == std::string::npos ? 0 : WORD(std::strtoul(arg.c_str() + colon + 1, nullptr, 16));
    if (!vk) return scn::Fail("type: unknown key %s", argv[i]);
    SendKey(vk, scan);
  }
  return 0;
}

// GetWindowText does not ask a window of another process for its text.
std::string TextOfControl(HWND hwnd) {
  char text[MAX_PATH] = "";
  DWORD_PTR result;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &result);
  return text;
}

int SetBox(HWND dialog, const char* text) {
  HWND edit = dialog ? notepad::FileNameEdit(dialog) : nullptr;
  DWORD_PTR result;
  if (!edit || !SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &result))
    return scn::Fail("set-box: no file-name box");
  return 0;
}

int ExpectBox(HWND dialog, const char* text) {
  HWND edit = dialog ? notepad::FileNameEdit(dialog) : nullptr;
  std::string box;
  bool ok = edit && hk::WaitFor([&] { return (box = TextOfControl(edit)) == text; }, 5000);
  scn::Log("box: \"%s\"", box.c_str());
  return ok ? 0 : scn::Fail("the file-name box should read \"%s\"", text);
}

HWND FileList(HWND dialog) {
  HWND view = dialog ? GetDlgItem(dialog, trv::filedlg::kShellView) : nullptr;
  return view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

// Focus can be moved in another thread only with its input attached to ours.
bool MoveFocus(HWND dialog, HWND control) {
  if (!control || !Activate(dialog)) return false;
  DWORD self = GetCurrentThreadId(), other = GetWindowThreadProcessId(dialog, nullptr);
  AttachThreadInput(self, other, TRUE);
  SetFocus(control);
  HWND focus = GetFocus();
  AttachThreadInput(self, other, FALSE);
  return focus == control;
}

int Focus(HWND dialog, const char* which) {
  bool box = !std::strcmp(which, "box");
  HWND control = !dialog ? nullptr : box ? notepad::FileNameEdit(dialog) : FileList(dialog);
  if (!MoveFocus(dialog, control)) return scn::Fail("focus: the %s cannot take the focus", which);
  if (box) return 0;
  HWND list = control;
  SendKey(VK_HOME);  // focuses and selects the first item
  DWORD_PTR selected = 0;
  bool ok = hk::WaitFor([&] {
    return SendMessageTimeoutA(list, LVM_GETSELECTEDCOUNT, 0, 0, SMTO_NORMAL, 2000, &selected) && selected > 0;
  }, 5000);
  return ok ? 0 : scn::Fail("focus: no item selected in the list");
}

int ExpectLabelEdit(HWND dialog, bool want) {
  HWND list = FileList(dialog);
  if (!list) return scn::Fail("expect-label-edit: no file list");
  auto editing = [&] { return FindWindowExA(list, nullptr, "Edit", nullptr) != nullptr; };
  bool seen = hk::WaitFor(editing, want ? 5000 : kQuietMs);
  scn::Log("label edit: %s", seen ? "yes" : "no");
  if (seen && !want) return scn::Fail("the key reached the list: it edits a name");
  if (!seen && want) return scn::Fail("the key did not reach the list");
  if (seen) {
    SendKey(VK_ESCAPE);
    if (!hk::WaitFor([&] { return !editing(); }, 5000)) return scn::Fail("the name edit stays after Escape");
  }
  return 0;
}

// --- Click-to-navigate ----------------------------------------------------------

// Counted as the window procedure sees the click, after the hook has done its part.
void CountClick(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  SetWindowLongPtrA(root, GWLP_USERDATA, GetWindowLongPtrA(root, GWLP_USERDATA) + 1);
}

constexpr char kKeysProp[] = "TrvFixtureKeys";

// F2 presses that reached the window procedure, kept in a property of the window.
void CountKey(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  SetPropA(root, kKeysProp, reinterpret_cast<HANDLE>(reinterpret_cast<INT_PTR>(GetPropA(root, kKeysProp)) + 1));
}

LRESULT CALLBACK FixtureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) CountClick(hwnd);
  if (msg == WM_KEYDOWN && wParam == VK_F2) CountKey(hwnd);
  if (msg == kMsgHang) Sleep(DWORD(wParam) < kLongestHangMs ? DWORD(wParam) : kLongestHangMs);
  if (msg == WM_DESTROY && GetAncestor(hwnd, GA_ROOT) == hwnd) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

WNDPROC g_editProc;

LRESULT CALLBACK AddressBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) CountClick(hwnd);
  return CallWindowProcA(g_editProc, hwnd, msg, wParam, lParam);
}

HWND Child(HWND parent, const char* cls, int id, const char* text = "", int y = 0) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 0, y, 300, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void RegisterFixtureClass(const char* name) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FixtureProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// The address box at the top, the shell view under it; `point` clicks go to
// the box or, further down, to the window itself.
HWND ExplorerWindow(const char* title, const char* folder, int x, int y) {
  HWND w = CreateWindowExA(0, "CabinetWClass", title, WS_OVERLAPPEDWINDOW, x, y, 320, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  Child(w, "SHELLDLL_DefView", 9, "", 30);
  HWND box = Child(Child(Child(w, "Static", ID_ADDRESS_BAR), "Static", ID_ADDRESS_BAR), "Edit", ID_ADDRESS_BOX, folder);
  g_editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AddressBoxProc)));
  return w;
}

void RunLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

struct Owner {
  std::string title, folder;
  int x, y;
  HWND window;
  HANDLE ready;
};

DWORD WINAPI OwnerThread(void* param) {
  auto* o = static_cast<Owner*>(param);
  o->window = ExplorerWindow(o->title.c_str(), o->folder.c_str(), o->x, o->y);
  ShowWindow(o->window, SW_SHOWNOACTIVATE);
  SetEvent(o->ready);
  RunLoop();
  return 0;
}

int Fixture(const char* kind, const char* title, const char* folder, int x, int y) {
  bool explorer = !std::strcmp(kind, "explorer"), tool = !std::strcmp(kind, "tool");
  bool owned = tool || !std::strcmp(kind, "owned");
  if (!explorer && !owned && std::strcmp(kind, "plain")) return scn::Fail("fixture: explorer, plain, owned or tool");
  if (!explorer && !owned && !SetCurrentDirectoryA(folder)) return scn::Fail("fixture: no folder %s", folder);
  for (const char* name : {"CabinetWClass", "SHELLDLL_DefView", "TrvPlainFixture"}) RegisterFixtureClass(name);
  HWND w = nullptr;
  if (explorer) {
    w = ExplorerWindow(title, folder, x, y);
  } else if (owned) {
    // The owner runs on a thread of its own, the pop-up on this one.
    static Owner owner = {std::string(title) + " owner", folder, x + 340, y, nullptr,
                          CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    CreateThread(nullptr, 0, OwnerThread, &owner, 0, nullptr);
    if (WaitForSingleObject(owner.ready, hk::kWaitMs) != WAIT_OBJECT_0) return scn::Fail("fixture: no owner window");
    w = CreateWindowExA(tool ? WS_EX_TOOLWINDOW : 0, "TrvPlainFixture", title, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y,
                        320, 200, owner.window, nullptr, GetModuleHandleA(nullptr), nullptr);
  } else {
    w = CreateWindowExA(0, "TrvPlainFixture", title, WS_OVERLAPPEDWINDOW, x, y, 320, 200, nullptr, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
  }
  ShowWindow(w, SW_SHOWNOACTIVATE);
  RunLoop();
  return 0;
}

int Hang(HWND window, DWORD ms) {
  if (!window || !PostMessageA(window, kMsgHang, ms, 0)) return scn::Fail("hang: no window");
  return 0;
}

int Point(HWND window, bool top) {
  RECT r;
  if (!window || !GetClientRect(window, &r)) return scn::Fail("point: no window");
  POINT p = {top ? 100 : r.right / 2, top ? 12 : r.bottom * 3 / 4};
  ClientToScreen(window, &p);
  scn::Log("%ld %ld", p.x, p.y);
  return 0;
}

int ExpectClicks(HWND window, long n) {
  LONG_PTR got = 0;
  bool ok = window && hk::WaitFor([&] { return (got = GetWindowLongPtrA(window, GWLP_USERDATA)) == n; }, 5000);
  scn::Log("clicks: %ld", long(got));
  return ok ? 0 : scn::Fail("the fixture took %ld clicks, wanted %ld", long(got), n);
}

int ExpectKeys(HWND window, long n) {
  INT_PTR got = 0;
  bool ok = window && hk::WaitFor([&] { return (got = reinterpret_cast<INT_PTR>(GetPropA(window, kKeysProp))) == n; }, 5000);
  scn::Log("keys: %ld", long(got));
  return ok ? 0 : scn::Fail("the fixture took %ld presses of F2, wanted %ld", long(got), n);
}

int Transfer(const char* text) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  lstrcpynA(b->szTransfer, text, sizeof b->szTransfer);
  return 0;
}

int ExpectTransfer(const char* text, bool steady) {
  trv::SharedBlock* b = Block();
  if (!b) return 1;
  char seen[trv::kTransferSize];
  auto differs = [&] {
    std::memcpy(seen, b->szTransfer, sizeof seen);
    seen[sizeof seen - 1] = 0;
    return std::strcmp(seen, text) != 0;
  };
  bool changed = steady ? hk::WaitFor(differs, kQuietMs) : differs();
  scn::Log("transfer: \"%s\"", seen);
  return changed ? scn::Fail("the transfer buffer should read \"%s\"", text) : 0;
}

int ExpectFolder(HWND dialog, const char* folder) {
  std::string shown;
  bool ok = dialog && hk::WaitFor([&] {
    return scn::GetDialogFolder(dialog, &shown, nullptr, 2000) && lstrcmpiA(shown.c_str(), folder) == 0;
  }, 10000);
  scn::Log("dialog folder: \"%s\"", shown.c_str());
  return ok ? 0 : scn::Fail("the dialog should show %s", folder);
}

// --- Navigation requests and the dialog's own box --------------------------------

int Nav(HWND dialog, const char* folder) {
  trv::SharedBlock* b = Block();
  if (!b || !dialog) return scn::Fail("nav: no block or no dialog");
  lstrcpynA(b->szTransfer, folder, sizeof b->szTransfer);
  DWORD_PTR result;
  if (!SendMessageTimeoutA(dialog, WM_NULL, trv::NAV_MAGIC, static_cast<LPARAM>(trv::NAV_MAGIC), SMTO_NORMAL,
                           10000, &result))
    return scn::Fail("nav: the dialog did not answer");
  return 0;
}

HWND OwnedWindow(HWND owner) {
  HWND found = nullptr;
  hk::WaitFor([&] {
    for (HWND w = GetTopWindow(nullptr); w && !found; w = GetWindow(w, GW_HWNDNEXT))
      if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) found = w;
    return found != nullptr;
  }, 5000);
  return found;
}

// The dialog is disabled while its own box is up.
int Modal(HWND dialog, bool open) {
  if (!dialog) return scn::Fail("modal: no dialog");
  if (open) {
    PostMessageA(dialog, WM_COMMAND, kCmdShowBox, 0);
    HWND box = OwnedWindow(dialog);
    scn::Log("modal: box %p, dialog %s", static_cast<void*>(box), IsWindowEnabled(dialog) ? "enabled" : "disabled");
    return box && !IsWindowEnabled(dialog) ? 0 : scn::Fail("modal: no box over a disabled dialog");
  }
  HWND box = OwnedWindow(dialog);
  if (!box) return scn::Fail("modal: no box");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  bool gone = scn::WaitForWindowGone(box, 5000) && hk::WaitFor([&] { return IsWindowEnabled(dialog) != FALSE; }, 5000);
  return gone ? 0 : scn::Fail("modal: the box stays");
}

// --- Columns of the file list --------------------------------------------------------

// A string's width as the list measures it, and a column's header text, asked
// across processes through a buffer in the list's process.
int StringWidth(HWND list, const std::string& text) {
  char buffer[MAX_PATH] = "";
  lstrcpynA(buffer, text.c_str(), sizeof buffer);
  LRESULT width = 0;
  return scn::SendWithRemoteBuffer(list, LVM_GETSTRINGWIDTHA, 0, buffer, sizeof buffer, 2000, &width) ? int(width) : -1;
}

std::string HeaderText(HWND list, int column) {
  struct {
    LVCOLUMNA c;
    char text[MAX_PATH];
  } query = {};
  scn::RemoteBuffer remote(scn::ProcessOf(list), sizeof query);
  query.c.mask = LVCF_TEXT;
  query.c.pszText = remote.ok() ? static_cast<char*>(remote.address()) + offsetof(decltype(query), text) : nullptr;
  query.c.cchTextMax = MAX_PATH;
  DWORD_PTR got = 0;
  if (!remote.Write(&query, sizeof query) ||
      !SendMessageTimeoutA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(remote.address()), SMTO_NORMAL,
                           2000, &got) ||
      !got || !remote.Read(&query, sizeof query))
    return std::string();
  query.text[MAX_PATH - 1] = 0;
  return query.text;
}

// The header control draws its text between margins of three edges each side.
int ExpectColumns(HWND dialog, const char* name) {
  HWND list = FileList(dialog);
  if (!list) return scn::Fail("expect-columns: no file list");
  int margins = 6 * GetSystemMetrics(SM_CXEDGE);
  std::string report;
  bool ok = hk::WaitFor([&] {
    report.clear();
    bool fits = true;
    for (int col = 0; col < 4; ++col) {
      DWORD_PTR width = 0;
      SendMessageTimeoutA(list, LVM_GETCOLUMNWIDTH, col, 0, SMTO_NORMAL, 2000, &width);
      std::string header = HeaderText(list, col);
      int needed = StringWidth(list, header) + margins;
      if (col == 0 && name) needed = std::max(needed, StringWidth(list, name));
      report += " [" + header + " " + std::to_string(int(width)) + "/" + std::to_string(needed) + "]";
      fits = fits && !header.empty() && int(width) >= needed;
    }
    return fits;
  }, 5000);
  scn::Log("columns (width/needed):%s", report.c_str());
  return ok ? 0 : scn::Fail("a column is narrower than its header or contents");
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "set" && argc == 4) return Set(argv[2], argv[3]);
  if (cmd == "key" && argc == 6) {
    MenuWanted want = !std::strcmp(argv[5], "menu") ? MenuWanted::kClosed
                      : !std::strcmp(argv[5], "open") ? MenuWanted::kOpen : MenuWanted::kNone;
    return Key(FindByTitleOrHandle(argv[2]), argv[3], argv[4], want);
  }
  if (cmd == "type" && argc >= 4) return Type(FindByTitleOrHandle(argv[2]), argc - 3, argv + 3);
  if (cmd == "browse" && argc == 4) return notepad::BrowseTo(FindByTitleOrHandle(argv[2]), argv[3]) ? 0 : 1;
  if (cmd == "set-box" && argc == 4) return SetBox(FindByTitleOrHandle(argv[2]), argv[3]);
  if (cmd == "expect-box" && argc == 4) return ExpectBox(FindByTitleOrHandle(argv[2]), argv[3]);
  if (cmd == "focus" && argc == 4) return Focus(FindByTitleOrHandle(argv[2]), argv[3]);
  if (cmd == "expect-label-edit" && argc == 4)
    return ExpectLabelEdit(FindByTitleOrHandle(argv[2]), !std::strcmp(argv[3], "yes"));
  if (cmd == "fixture" && argc == 7) return Fixture(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
  if (cmd == "point" && (argc == 3 || argc == 4)) return Point(FindByTitleOrHandle(argv[2]), argc == 4);
  if (cmd == "expect-clicks" && argc == 4) return ExpectClicks(FindByTitleOrHandle(argv[2]), std::atol(argv[3]));
  if (cmd == "expect-keys" && argc == 4) return ExpectKeys(FindByTitleOrHandle(argv[2]), std::atol(argv[3]));
  if (cmd == "transfer" && argc == 3) return Transfer(argv[2]);
  if (cmd == "expect-transfer" && (argc == 3 || argc == 4)) return ExpectTransfer(argv[2], argc == 4);
  if (cmd == "expect-folder" && argc == 4) return ExpectFolder(FindByTitleOrHandle(argv[2]), argv[3]);
  if (cmd == "hang" && argc == 4) return Hang(FindByTitleOrHandle(argv[2]), std::strtoul(argv[3], nullptr, 0));
  if (cmd == "nav" && argc == 4) return Nav(FindByTitleOrHandle(argv[2]), argv[3]);
  if (cmd == "modal" && argc == 4) return Modal(FindByTitleOrHandle(argv[2]), !std::strcmp(argv[3], "open"));
  if (cmd == "expect-columns" && (argc == 3 || argc == 4))
    return ExpectColumns(FindByTitleOrHandle(argv[2]), argc == 4 ? argv[3] : nullptr);
  return scn::Fail("usage: see the head of scn_msghook.cpp");
}
