// Looks at the settings pages of a running control program and at the
// windows they act on, from another process. One command per run; every
// wait is bounded polling; exit code 0 when the checks held.
//   wait-control                     a live control window with its hooks wanted
//   control-window                   prints WINDOW of the control window
//   find-window CLASS [NOT-HWND]     prints WINDOW of a visible top-level window
//   rollup HWND                      posts the roll-up system command
//   move HWND X Y                    moves the window (out of the control window's way)
//   expect-rolled HWND yes|no        the window's slot says it is rolled up, or not
//   expect-slot HWND yes|no          after a frame repaint sent to it the window has a slot, or not
//   show-tab N                       shows the control window on tab N
//   box ID [checked|unchecked] [enabled|disabled]
//                                    control ID of the page on show: checks its state and
//                                    that nothing covers it; prints BOX X Y (its centre)
//   expect-buttons VALUE             DisplayButtons of the block
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ScenarioLib.h"
#include "SharedBlock.h"

namespace {

constexpr DWORD kWaitMs = 10000;
constexpr int kRepaintsToExamine = 3;
constexpr WPARAM kSysRollup = 0xD220;  // the system-menu command the hook library adds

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

// Polls `check` until it holds or the time is up.
template <class Check>
bool PollFor(Check check, DWORD timeoutMs = kWaitMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (check()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(scn::kPollMs);
  }
}

const trv::WindowSlot* FindSlot(const trv::SharedBlock& b, HWND hwnd) {
  for (int n = 1; n <= trv::kSlotCount; ++n)
    if (b.slots[n - 1].hwnd == (uint32_t)(UINT_PTR)hwnd) return &b.slots[n - 1];
  return nullptr;
}

int WaitControl() {
  if (!PollFor([] { return ControlWindow() != nullptr; })) return scn::Fail("no control window");
  std::unique_ptr<trv::SharedBlock> b = ReadBlock();
  if (!(b->DisplayButtons & trv::DB_HOOKS_NEEDED)) return scn::Fail("no title-bar button is on");
  return 0;
}

int FindWindow(const char* className, HWND not_) {
  HWND found = nullptr;
  bool ok = PollFor([&] {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
      if (h != not_ && IsWindowVisible(h) && scn::ClassOf(h) == className) {
        found = h;
        return true;
      }
    }
    return false;
  });
  if (!ok) return scn::Fail("no visible window of class %s", className);
  scn::Log("WINDOW 0x%lx", (unsigned long)(UINT_PTR)found);
  return 0;
}

int ExpectRolled(HWND hwnd, bool rolled) {
  int32_t height = 0;
  bool ok = PollFor([&] {
    std::unique_ptr<trv::SharedBlock> b = ReadBlock();
    const trv::WindowSlot* s = b ? FindSlot(*b, hwnd) : nullptr;
    height = s ? s->nRolledHeight : 0;
    return s && (height != 0) == rolled;
  });
  if (!ok) return scn::Fail("window 0x%lx: rolled height %d", (unsigned long)(UINT_PTR)hwnd, height);
  return 0;
}

bool HasSlotAfterRepaint(HWND hwnd) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(hwnd, WM_NCPAINT, 1, 0, SMTO_NORMAL, 5000, &result);
  std::unique_ptr<trv::SharedBlock> b = ReadBlock();
  return b && FindSlot(*b, hwnd) != nullptr;
}

// The hook library examines a window after its frame repaint, in the
// window's thread, before the send returns. Under Wine the first hooked
// message of a process loads the library and the second is examined: a
// window without a slot after three repaints was not examined.
int ExpectSlot(HWND hwnd, bool wanted) {
  bool has = false;
  if (wanted)
    has = PollFor([&] { return HasSlotAfterRepaint(hwnd); });
  else
    for (int i = 0; i < kRepaintsToExamine && !has; ++i) has = HasSlotAfterRepaint(hwnd);
  if (has != wanted)
    return scn::Fail("window 0x%lx %s", (unsigned long)(UINT_PTR)hwnd,
                     has ? "has a slot" : "has no slot");
  return 0;
}

int ShowTab(int tab) {
  HWND control = ControlWindow();
  if (!control) return scn::Fail("no control window");
  PostMessageA(control, WM_COMMAND, trv::CMD_FROM_HOOK, tab);
  if (!PollFor([&] { return IsWindowVisible(control) != FALSE; })) return scn::Fail("not shown");
  return 0;
}

// Control `id` of the visible page of the control window.
HWND PageControl(int id) {
  HWND control = ControlWindow();
  if (!control) return nullptr;
  for (HWND page = GetWindow(control, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT)) {
    if (!IsWindowVisible(page) || scn::ClassOf(page) != "#32770") continue;
    HWND item = GetDlgItem(page, id);
    if (item) return item;
  }
  return nullptr;
}

int Box(int id, int argc, char** argv) {
  HWND item = nullptr;
  if (!PollFor([&] { return (item = PageControl(id)) != nullptr && IsWindowVisible(item); }))
    return scn::Fail("no control %d on the page on show", id);
  for (int i = 0; i < argc; ++i) {
    std::string want = argv[i];
    bool holds = true;
    auto check = [&] {
      LRESULT state = SendMessageA(item, BM_GETCHECK, 0, 0);
      bool enabled = IsWindowEnabled(item) != FALSE;
      if (want == "checked") return state == BST_CHECKED;
      if (want == "unchecked") return state == BST_UNCHECKED;
      if (want == "enabled") return enabled;
      if (want == "disabled") return !enabled;
      return false;
    };
    holds = PollFor(check, 5000);
    if (!holds) return scn::Fail("control %d is not %s", id, want.c_str());
  }
  // A click there must reach the control window, not another window above it.
  HWND root = GetAncestor(item, GA_ROOT);
  POINT centre = {};
  bool reachable = PollFor([&] {
    RECT r;
    GetWindowRect(item, &r);
    centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return GetAncestor(WindowFromPoint(centre), GA_ROOT) == root;
  }, 5000);
  if (!reachable) return scn::Fail("control %d is covered", id);
  scn::Log("BOX %ld %ld", centre.x, centre.y);
  return 0;
}

int ExpectButtons(unsigned long wanted) {
  unsigned long seen = 0;
  bool ok = PollFor([&] {
    std::unique_ptr<trv::SharedBlock> b = ReadBlock();
    seen = b ? b->DisplayButtons : 0xffffffffUL;
    return seen == wanted;
  });
  if (!ok) return scn::Fail("DisplayButtons 0x%lx, not 0x%lx", seen, wanted);
  return 0;
}

bool YesNo(const char* s) { return std::strcmp(s, "yes") == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("no command");
  std::string cmd = argv[1];
  if (cmd == "wait-control") return WaitControl();
  if (cmd == "control-window") {
    HWND control = ControlWindow();
    if (!control) return scn::Fail("no control window");
    scn::Log("WINDOW 0x%lx", (unsigned long)(UINT_PTR)control);
    return 0;
  }
  if (cmd == "find-window" && argc >= 3)
    return FindWindow(argv[2], argc >= 4 ? ParseWindow(argv[3]) : nullptr);
  if (cmd == "rollup" && argc == 3)
    return PostMessageA(ParseWindow(argv[2]), WM_SYSCOMMAND, kSysRollup, 0) ? 0 : scn::Fail("post");
  if (cmd == "move" && argc == 5)
    return SetWindowPos(ParseWindow(argv[2]), nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0,
                        0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : scn::Fail("cannot move the window");
  if (cmd == "expect-rolled" && argc == 4) return ExpectRolled(ParseWindow(argv[2]), YesNo(argv[3]));
  if (cmd == "expect-slot" && argc == 4) return ExpectSlot(ParseWindow(argv[2]), YesNo(argv[3]));
  if (cmd == "show-tab" && argc == 3) return ShowTab(std::atoi(argv[2]));
  if (cmd == "box" && argc >= 3) return Box(std::atoi(argv[2]), argc - 3, argv + 3);
  if (cmd == "expect-buttons" && argc == 3) return ExpectButtons(std::strtoul(argv[2], nullptr, 0));
  return scn::Fail("unknown command %s", cmd.c_str());
}
