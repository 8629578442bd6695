// Drives the file-dialog options, hot-key and exceptions pages of a running
// control program from another process, and looks at what they do to the
// windows of other programs (notepad's Open dialog above all). One command
// per run; every wait is bounded polling; exit code 0 when the checks held.
//   notepad [NOT-HWND]             a visible notepad window other than NOT-HWND; prints WINDOW
//   window TITLE                   a visible top-level window with this title; prints WINDOW
//   set-number ID VALUE            the page's edit box ID gets VALUE and loses the focus
//   expect-text ID TEXT            the page's control ID reads TEXT
//   expect-hidden ID               the page's control ID is hidden
//   expect-block FIELD VALUE       a field of the block (see kFields) holds VALUE
//   expect-recent DIR...           the recent list is exactly DIR...
//   open-dialog NOTEPAD            opens notepad's Open dialog and leaves it open; prints
//                                  DIALOG HWND WIDTH HEIGHT VIEW (report, or the list's view type)
//   close HWND                     closes a dialog with Cancel, another window with WM_CLOSE
//   type-hotkey ID KEY WORD        clicks the hot-key control ID, presses KEY alone (SendInput);
//                                  the control must then hold WORD
//   expect-hotkey ID WORD          the hot-key control ID holds WORD
//   activate HWND                  brings the window forward (the control window loses activation)
//   hotkey-menu HWND KEY MODS      with dialog HWND forward, presses KEY with the modifiers
//                                  (letters of "csa"); a menu must come up; Escape closes it
//   no-hotkey-menu HWND KEY MODS   the same press brings no menu up
//   add-program PATH               "Add" on the exceptions page, PATH typed into the Open dialog, OK
//   expect-exceptions ENTRY...     the block's exception entries are exactly ENTRY...
//   expect-examined HWND excluded|buttons
//                                  the window was examined and left alone (property -1 or a
//                                  slot of kind 9999), or it has an active slot with buttons
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "NotepadDialog.h"
#include "ScenarioLib.h"
#include "SharedBlock.h"
#include "hook_common.h"

namespace {

constexpr DWORD kWaitMs = 10000;
constexpr int kExceptionsAdd = 1209;
constexpr int kExceptionsList = 1212;

HWND ParseWindow(const char* s) { return (HWND)(UINT_PTR)std::strtoul(s, nullptr, 0); }

std::unique_ptr<trv::SharedBlock> ReadBlock() {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return nullptr;
  return b;
}

HWND ControlWindow() {
  std::unique_ptr<trv::SharedBlock> b = ReadBlock();
  HWND hwnd = b ? (HWND)(UINT_PTR)b->hwndControl : nullptr;
  return hwnd && IsWindow(hwnd) ? hwnd : nullptr;
}

// The visible page of the control window that holds control `id`, and the control.
bool PageControl(int id, HWND* page, HWND* item) {
  HWND control = ControlWindow();
  if (!control) return false;
  for (HWND p = GetWindow(control, GW_CHILD); p; p = GetWindow(p, GW_HWNDNEXT)) {
    if (!IsWindowVisible(p) || scn::ClassOf(p) != "#32770") continue;
    if (HWND i = GetDlgItem(p, id)) {
      *page = p;
      *item = i;
      return true;
    }
  }
  return false;
}

bool WaitPageControl(int id, HWND* page, HWND* item) {
  return hk::WaitFor([&] { return PageControl(id, page, item); }, kWaitMs);
}

// GetWindowText does not ask a control of another process for its text.
std::string TextOfControl(HWND hwnd) {
  char text[MAX_PATH] = "";
  DWORD_PTR result;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, 2000, &result);
  return text;
}

bool SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr) {
  DWORD_PTR r = 0;
  bool ok = SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_NORMAL, kWaitMs, &r) != 0;
  if (result) *result = r;
  return ok;
}

// The text is put in, then the page hears that the box lost the focus, as
// when the user tabs on.
int SetNumber(int id, const char* value) {
  HWND page, edit;
  if (!WaitPageControl(id, &page, &edit)) return scn::Fail("no box %d on the page on show", id);
  if (!SendTo(edit, WM_SETTEXT, 0, (LPARAM)value) ||
      !SendTo(page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)edit))
    return scn::Fail("the page does not answer");
  scn::Log("box %d: typed %s, shows %s", id, value, TextOfControl(edit).c_str());
  return 0;
}

int ExpectText(int id, const char* want) {
  HWND page, item;
  if (!WaitPageControl(id, &page, &item)) return scn::Fail("no control %d on the page on show", id);
  std::string seen;
  if (hk::WaitFor([&] { return (seen = TextOfControl(item)) == want; }, 5000)) return 0;
  return scn::Fail("control %d reads \"%s\", not \"%s\"", id, seen.c_str(), want);
}

int ExpectHidden(int id) {
  HWND page, item;
  if (!WaitPageControl(id, &page, &item)) return scn::Fail("no control %d on the page on show", id);
  if (hk::WaitFor([&] { return !IsWindowVisible(item); }, 5000)) return 0;
  return scn::Fail("control %d is shown", id);
}

struct Field {
  const char* name;
  long (*read)(const trv::SharedBlock&);
};

const Field kFields[] = {
    {"ResizeFlags", [](const trv::SharedBlock& b) -> long { return b.ResizeFlags; }},
    {"ResizeWidth", [](const trv::SharedBlock& b) -> long { return b.ResizeWidth; }},
    {"ResizeHeight", [](const trv::SharedBlock& b) -> long { return b.ResizeHeight; }},
    {"DetailesView", [](const trv::SharedBlock& b) -> long { return (long)b.DetailesView; }},
    {"wFavKey", [](const trv::SharedBlock& b) -> long { return b.wFavKey; }},
    {"wFavMod", [](const trv::SharedBlock& b) -> long { return b.wFavMod; }},
    {"nMaxRecent", [](const trv::SharedBlock& b) -> long { return b.nMaxRecent; }},
    {"nRecent", [](const trv::SharedBlock& b) -> long { return b.nRecent; }},
};

int ExpectBlock(const char* name, long want) {
  for (const Field& f : kFields) {
    if (std::strcmp(f.name, name) != 0) continue;
    long seen = -1;
    bool ok = hk::WaitFor([&] {
      std::unique_ptr<trv::SharedBlock> b = ReadBlock();
      seen = b ? f.read(*b) : -1;
      return b && seen == want;
    }, 5000);
    return ok ? 0 : scn::Fail("%s is %ld (0x%lx), not %ld", name, seen, seen, want);
  }
  return scn::Fail("no field %s", name);
}

std::vector<std::string> Recent(const trv::SharedBlock& b) {
  std::vector<std::string> dirs;
  for (int i = 0; i < b.nRecent && i < trv::kMaxRecentDirs; ++i)
    dirs.push_back(std::string(b.recentDirs[i], strnlen(b.recentDirs[i], trv::kDirLen)));
  return dirs;
}

std::vector<std::string> Exceptions(const trv::SharedBlock& b) {
  std::vector<std::string> entries;
  for (int i = 0; i < b.nExceptions && i < trv::kMaxExceptions; ++i)
    entries.push_back(std::string(b.exceptions[i], strnlen(b.exceptions[i], trv::kExceptionLen)));
  return entries;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " | ") + s;
  return out;
}

// The block's list (recent or exceptions) becomes exactly argv.
int ExpectList(std::vector<std::string> (*list)(const trv::SharedBlock&), const char* what,
               int argc, char** argv) {
  std::vector<std::string> want(argv, argv + argc), seen;
  bool ok = hk::WaitFor([&] {
    std::unique_ptr<trv::SharedBlock> b = ReadBlock();
    if (b) seen = list(*b);
    return b && seen == want;
  }, 5000);
  if (ok) return 0;
  return scn::Fail("%s: [%s], not [%s]", what, Joined(seen).c_str(), Joined(want).c_str());
}

int FindNotepad(HWND not_) {
  HWND found = nullptr;
  bool ok = hk::WaitFor([&] {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
      if (h != not_ && IsWindowVisible(h) && scn::ClassOf(h) == "Notepad") return (found = h) != nullptr;
    return false;
  }, notepad::kWindowWaitMs);
  if (!ok) return scn::Fail("no notepad window");
  scn::Log("WINDOW 0x%lx", (unsigned long)(UINT_PTR)found);
  return 0;
}

int FindTitled(const char* title) {
  scn::WindowQuery q;
  q.title = title;
  HWND found = scn::WaitForTopWindow(q, notepad::kWindowWaitMs);
  if (!found) return scn::Fail("no window \"%s\"", title);
  scn::Log("WINDOW 0x%lx", (unsigned long)(UINT_PTR)found);
  return 0;
}

std::string ViewOf(HWND dialog) {
  HWND view = GetDlgItem(dialog, trv::filedlg::kShellView);
  HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
  if (!list) return "none";
  DWORD type = GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK;
  return type == LVS_REPORT ? "report" : std::to_string(type);
}

int OpenDialog(HWND notepadWindow) {
  HWND dialog = notepad::OpenDialog(notepadWindow);
  if (!dialog) return scn::Fail("no Open dialog");
  // The hook library sizes it while it initialises; wait until the list is there too.
  hk::WaitFor([&] { return ViewOf(dialog) != "none"; }, 5000);
  RECT r;
  GetWindowRect(dialog, &r);
  scn::Log("DIALOG 0x%lx %ld %ld %s", (unsigned long)(UINT_PTR)dialog, r.right - r.left,
           r.bottom - r.top, ViewOf(dialog).c_str());
  return 0;
}

int Close(HWND hwnd) {
  if (!IsWindow(hwnd)) return scn::Fail("close: no window");
  PostMessageA(hwnd, scn::ClassOf(hwnd) == "#32770" ? WM_COMMAND : WM_CLOSE,
               scn::ClassOf(hwnd) == "#32770" ? IDCANCEL : 0, 0);
  return scn::WaitForWindowGone(hwnd, kWaitMs) ? 0 : scn::Fail("close: the window stayed");
}

// Without a window manager a window that is clicked is not brought forward.
int Activate(HWND window) {
  if (!IsWindow(window)) return scn::Fail("activate: no window");
  SetForegroundWindow(window);
  return hk::WaitFor([&] { return GetForegroundWindow() == window; }, 5000)
             ? 0
             : scn::Fail("activate: 0x%lx is not forward", (unsigned long)(UINT_PTR)window);
}

void ClickAt(int x, int y) {
  INPUT in[3] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in[0].mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, in, sizeof(INPUT));
}

INPUT Key(WORD vk, bool up) {
  INPUT i = {};
  i.type = INPUT_KEYBOARD;
  i.ki.wVk = vk;
  // Without its scan code Wine follows the key with a stray one (0xAD) that
  // a hot-key control takes as the key typed.
  i.ki.wScan = (WORD)MapVirtualKeyA(vk, 0);
  i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return i;
}

// KEY: a letter or digit, or F1..F12.
WORD KeyCode(const char* name) {
  if ((name[0] == 'F' || name[0] == 'f') && name[1] >= '1' && name[1] <= '9') {
    int n = std::atoi(name + 1);
    return n >= 1 && n <= 12 ? (WORD)(VK_F1 + n - 1) : 0;
  }
  char c = name[0];
  if (name[1] != 0) return 0;
  if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ? (WORD)c : 0;
}

// Presses KEY with the modifiers (c Ctrl, s Shift, a Alt) held.
void PressKey(WORD vk, const char* mods) {
  std::vector<WORD> held;
  if (std::strchr(mods, 'c')) held.push_back(VK_CONTROL);
  if (std::strchr(mods, 's')) held.push_back(VK_SHIFT);
  if (std::strchr(mods, 'a')) held.push_back(VK_MENU);
  std::vector<INPUT> in;
  for (WORD m : held) in.push_back(Key(m, false));
  in.push_back(Key(vk, false));
  in.push_back(Key(vk, true));
  for (auto m = held.rbegin(); m != held.rend(); ++m) in.push_back(Key(*m, true));
  SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info = {sizeof info};
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

int TypeHotKey(int id, const char* keyName, unsigned long want) {
  WORD vk = KeyCode(keyName);
  if (!vk) return scn::Fail("unknown key %s", keyName);
  HWND page, item;
  if (!WaitPageControl(id, &page, &item)) return scn::Fail("no hot-key control %d on show", id);
  if (Activate(GetAncestor(page, GA_ROOT))) return 1;
  RECT r;
  GetWindowRect(item, &r);
  ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  if (!hk::WaitFor([&] { return FocusOf(item) == item; }, 5000))
    return scn::Fail("a click does not give the hot-key control the focus");
  PressKey(vk, "");
  DWORD_PTR word = 0;
  bool ok = hk::WaitFor([&] { return SendTo(item, HKM_GETHOTKEY, 0, 0, &word) && word == want; }, 5000);
  scn::Log("hot-key control %d holds 0x%04lx", id, (unsigned long)word);
  return ok ? 0 : scn::Fail("it should hold 0x%04lx", want);
}

int ExpectHotKey(int id, unsigned long want) {
  HWND page, item;
  if (!WaitPageControl(id, &page, &item)) return scn::Fail("no hot-key control %d on show", id);
  DWORD_PTR word = 0;
  bool ok = hk::WaitFor([&] { return SendTo(item, HKM_GETHOTKEY, 0, 0, &word) && word == want; }, 5000);
  return ok ? 0 : scn::Fail("hot-key control %d holds 0x%04lx, not 0x%04lx", id, (unsigned long)word, want);
}

HWND WaitMenu(DWORD ms) {
  scn::WindowQuery q;
  q.className = "#32768";
  return scn::WaitForTopWindow(q, ms);
}

int HotKeyMenu(HWND dialog, const char* keyName, const char* mods, bool wanted) {
  WORD vk = KeyCode(keyName);
  if (!vk) return scn::Fail("unknown key %s", keyName);
  if (Activate(dialog)) return 1;
  // The key goes to the focus, the file-name box; the dialog must have got it.
  if (!hk::WaitFor([&] { HWND f = FocusOf(dialog); return f && (f == dialog || IsChild(dialog, f)); }, 5000))
    return scn::Fail("nothing in the dialog has the focus");
  PressKey(vk, mods);
  HWND menu = WaitMenu(wanted ? 5000 : 1500);
  if (!wanted) return menu ? scn::Fail("a menu came up") : 0;
  if (!menu) return scn::Fail("no menu came up");
  RECT r;
  GetWindowRect(menu, &r);
  scn::Log("MENU %ld %ld %ld %ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
  // The button whose menu is up is drawn pressed: it must be Favourites.
  std::unique_ptr<trv::SharedBlock> b = ReadBlock();
  const trv::WindowSlot* s = b ? trv::SlotAt(b.get(), hk::PropertyOf(dialog)) : nullptr;
  int pressed = s ? s->nPressed : 0;
  int kind = pressed >= 1 && pressed <= 4 ? s->btnKind[pressed - 1] : 0;
  PressKey(VK_ESCAPE, "");
  if (kind != trv::BTN_FAVORITES) {
    scn::WaitForWindowGone(menu, 5000);
    return scn::Fail("the menu is not the Favourites one: button %d of kind %d is pressed", pressed, kind);
  }
  return scn::WaitForWindowGone(menu, 5000) ? 0 : scn::Fail("Escape did not close the menu");
}

// The Open dialog that the exceptions page shows: a file dialog of the
// control program's process with a file-name box.
HWND WaitAddDialog(DWORD process) {
  HWND found = nullptr;
  hk::WaitFor([&] {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
      if (IsWindowVisible(h) && scn::ProcessOf(h) == process && scn::ClassOf(h) == "#32770" &&
          GetDlgItem(h, trv::filedlg::kNameCombo))
        return (found = h) != nullptr;
    return false;
  }, kWaitMs);
  return found;
}

int AddProgram(const char* path) {
  HWND page, add;
  if (!WaitPageControl(kExceptionsAdd, &page, &add)) return scn::Fail("no exceptions page on show");
  DWORD_PTR before = 0;
  SendTo(GetDlgItem(page, kExceptionsList), LB_GETCOUNT, 0, 0, &before);
  // Posted: the page waits in the Open dialog until this program answers it.
  PostMessageA(page, WM_COMMAND, MAKEWPARAM(kExceptionsAdd, BN_CLICKED), (LPARAM)add);
  HWND dialog = WaitAddDialog(scn::ProcessOf(page));
  if (!dialog) return scn::Fail("no Open dialog");
  HWND edit = notepad::FileNameEdit(dialog);
  if (!edit) return scn::Fail("no file-name box in the Open dialog");
  SendTo(edit, WM_SETTEXT, 0, (LPARAM)path);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  if (!scn::WaitForWindowGone(dialog, kWaitMs)) return scn::Fail("the Open dialog stayed open");
  DWORD_PTR after = 0;
  bool added = hk::WaitFor([&] {
    return SendTo(GetDlgItem(page, kExceptionsList), LB_GETCOUNT, 0, 0, &after) && after == before + 1;
  }, 5000);
  return added ? 0 : scn::Fail("the list holds %lu programs, not %lu", (unsigned long)after,
                               (unsigned long)before + 1);
}

// The hook library examines a window after its frame repaints.
int ExpectExamined(HWND hwnd, bool excluded) {
  std::unique_ptr<trv::SharedBlock> b;
  int prop = 0;
  const trv::WindowSlot* s = nullptr;
  auto seen = [&] {
    DWORD_PTR r;
    SendMessageTimeoutA(hwnd, WM_NCPAINT, 1, 0, SMTO_NORMAL, 2000, &r);
    prop = hk::PropertyOf(hwnd);
    b = ReadBlock();
    s = b && prop > 0 ? trv::SlotAt(b.get(), prop) : nullptr;
    if (excluded) return prop == -1 || (s && s->iClass == trv::KIND_EXCLUDED && !s->active);
    return s && s->active && std::memcmp(s->btnKind, "\0\0\0\0", 4) != 0;
  };
  if (hk::WaitFor(seen, kWaitMs)) return 0;
  return scn::Fail("window 0x%lx: property %d, kind %d, active %d, buttons %d %d %d %d",
                   (unsigned long)(UINT_PTR)hwnd, prop, s ? s->iClass : 0, s ? s->active : 0,
                   s ? s->btnKind[0] : 0, s ? s->btnKind[1] : 0, s ? s->btnKind[2] : 0,
                   s ? s->btnKind[3] : 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("no command");
  std::string cmd = argv[1];
  if (cmd == "notepad") return FindNotepad(argc >= 3 ? ParseWindow(argv[2]) : nullptr);
  if (cmd == "window" && argc == 3) return FindTitled(argv[2]);
  if (cmd == "set-number" && argc == 4) return SetNumber(std::atoi(argv[2]), argv[3]);
  if (cmd == "expect-text" && argc == 4) return ExpectText(std::atoi(argv[2]), argv[3]);
  if (cmd == "expect-hidden" && argc == 3) return ExpectHidden(std::atoi(argv[2]));
  if (cmd == "expect-block" && argc == 4) return ExpectBlock(argv[2], std::strtol(argv[3], nullptr, 0));
  if (cmd == "expect-recent") return ExpectList(Recent, "recent", argc - 2, argv + 2);
  if (cmd == "expect-exceptions") return ExpectList(Exceptions, "exceptions", argc - 2, argv + 2);
  if (cmd == "open-dialog" && argc == 3) return OpenDialog(ParseWindow(argv[2]));
  if (cmd == "close" && argc == 3) return Close(ParseWindow(argv[2]));
  if (cmd == "activate" && argc == 3) return Activate(ParseWindow(argv[2]));
  if (cmd == "type-hotkey" && argc == 5)
    return TypeHotKey(std::atoi(argv[2]), argv[3], std::strtoul(argv[4], nullptr, 0));
  if (cmd == "expect-hotkey" && argc == 4)
    return ExpectHotKey(std::atoi(argv[2]), std::strtoul(argv[3], nullptr, 0));
  if ((cmd == "hotkey-menu" || cmd == "no-hotkey-menu") && argc == 5)
    return HotKeyMenu(ParseWindow(argv[2]), argv[3], argv[4], cmd == "hotkey-menu");
  if (cmd == "add-program" && argc == 3) return AddProgram(argv[2]);
  if (cmd == "expect-examined" && argc == 4)
    return ExpectExamined(ParseWindow(argv[2]), std::strcmp(argv[3], "excluded") == 0);
  return scn::Fail("unknown command %s", cmd.c_str());
}
