// Drives the favourites page of a running control program from another
// process, as a user's clicks and typing would, and looks at its tree and at
// the compiled menu in the shared block. One command per run; exit code 0
// when it worked and every check held.
//   wait                            until the page is there
//   add <name> <target>             "New favourite...", the item dialog filled and confirmed
//   edit <label> <name> <target>    "Edit..." on <label>
//   new-submenu <name>              "New submenu" after the selection, named at once
//   new-separator                   after the selection
//   select <label>
//   rename <label> <new label>      "Rename", the label typed, Enter
//   delete <label>                  "Delete" on <label>
//   delete-all <yes|no>             "Delete all...", the question answered
//   switch-root <folder> <yes|no|ok|none>[,<yes|no|ok>...]
//                                   "Change folder...": the folder chosen (it must
//                                   stand beside the current root), then a message
//                                   box answered, and the next one after it for each
//                                   further answer (none: no box may show)
//   expect-tree <labels>            the hierarchy as "A|B[C|D]|E"
//   expect-menu <target>            the compiled menu's path table holds <target>
//   point <label> <top|middle|bottom>
//                                   prints "x y": that point of the item's text on the screen
//   copy-in <file> <folder> <labels>
//                                   copies a file into the store, as another program
//                                   would, and waits for the tree to show <labels>;
//                                   fails when that happens before the watcher's pause
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ScenarioLib.h"
#include "SharedBlock.h"

namespace {

constexpr DWORD kWaitMs = 15000;
constexpr int kTree = 1004;
constexpr int kItemName = 1029, kItemTarget = 1030;
constexpr DWORD kWatcherPauseMs = 500;
constexpr int kCmdChooseRoot = 1010, kCmdAdd = 1015, kCmdSubmenu = 1017,
              kCmdSeparator = 1018, kCmdDelete = 1019, kCmdRename = 1020, kCmdEdit = 1021,
              kCmdDeleteAll = 1024;

struct Page {
  HWND control = nullptr;
  HWND page = nullptr;
  HWND tree = nullptr;
  DWORD process = 0;
};

BOOL CALLBACK FindTreeChild(HWND child, LPARAM out) {
  if (GetDlgCtrlID(child) != kTree) return TRUE;
  *(HWND*)out = child;
  return FALSE;
}

bool FindPage(Page* p) {
  scn::WindowQuery q;
  q.className = "#32770";
  q.title = "Trevalis";
  q.visibleOnly = false;  // hidden until shown
  p->control = scn::WaitForTopWindow(q, kWaitMs);
  if (!p->control) return false;
  HWND tree = nullptr;
  DWORD start = GetTickCount();
  while (!tree && GetTickCount() - start < kWaitMs) {
    EnumChildWindows(p->control, FindTreeChild, (LPARAM)&tree);
    if (!tree) Sleep(scn::kPollMs);
  }
  if (!tree) return false;
  p->tree = tree;
  p->page = GetParent(tree);
  p->process = scn::ProcessOf(p->control);
  return true;
}

// A command that opens a modal dialog or message box: posted, so that this
// program can answer it.
void Post(const Page& p, int id) {
  PostMessageA(p.page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(p.page, id));
}

// Returns once the program's UI thread has finished what it was doing.
int Sync(const Page& p) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(p.page, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &result)
             ? 0
             : scn::Fail("the program does not answer");
}

// A command that opens nothing modal; returns when it is done.
int Send(const Page& p, int id) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(p.page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             (LPARAM)GetDlgItem(p.page, id), SMTO_NORMAL, kWaitMs, &result)
             ? 0
             : scn::Fail("command %d does not end", id);
}

void Click(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

struct OwnedSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindOwned(HWND hwnd, LPARAM arg) {
  OwnedSearch* s = (OwnedSearch*)arg;
  if (GetWindow(hwnd, GW_OWNER) != s->owner || !IsWindowVisible(hwnd) ||
      scn::ClassOf(hwnd) != "#32770")
    return TRUE;
  s->found = hwnd;
  return FALSE;
}

// A dialog or message box of the control window; null after `ms`.
HWND WaitOwnedDialog(const Page& p, DWORD ms = kWaitMs) {
  DWORD start = GetTickCount();
  for (;;) {
    OwnedSearch s = {p.control, nullptr};
    EnumWindows(FindOwned, (LPARAM)&s);
    if (s.found) return s.found;
    if (GetTickCount() - start >= ms) return nullptr;
    Sleep(scn::kPollMs);
  }
}

std::string TreeLabel(HWND tree, DWORD process, HTREEITEM item) {
  struct Remote {
    TVITEMA tv;
    char text[260];
  } local = {};
  scn::RemoteBuffer rb(process, sizeof local);
  if (!rb.ok()) return "?";
  local.tv.mask = TVIF_HANDLE | TVIF_TEXT;
  local.tv.hItem = item;
  local.tv.pszText = (char*)rb.address() + offsetof(Remote, text);
  local.tv.cchTextMax = sizeof local.text;
  DWORD_PTR result = 0;
  if (!rb.Write(&local, sizeof local) ||
      !SendMessageTimeoutA(tree, TVM_GETITEMA, 0, (LPARAM)rb.address(), SMTO_NORMAL, 5000,
                           &result) ||
      !rb.Read(&local, sizeof local))
    return "?";
  local.text[sizeof local.text - 1] = '\0';
  return local.text;
}

std::string ItemLabel(const Page& p, HTREEITEM item) { return TreeLabel(p.tree, p.process, item); }

HTREEITEM Next(const Page& p, HTREEITEM item, UINT how) {
  return (HTREEITEM)SendMessageA(p.tree, TVM_GETNEXTITEM, how, (LPARAM)item);
}

std::string Hierarchy(const Page& p, HTREEITEM parent) {
  std::string out;
  HTREEITEM c = parent ? Next(p, parent, TVGN_CHILD) : Next(p, nullptr, TVGN_ROOT);
  for (; c; c = Next(p, c, TVGN_NEXT)) {
    out += (out.empty() ? "" : "|") + ItemLabel(p, c);
    std::string inner = Hierarchy(p, c);
    if (!inner.empty()) out += "[" + inner + "]";
  }
  return out;
}

HTREEITEM FindItem(const Page& p, const std::string& label, HTREEITEM parent = nullptr) {
  HTREEITEM c = parent ? Next(p, parent, TVGN_CHILD) : Next(p, nullptr, TVGN_ROOT);
  for (; c; c = Next(p, c, TVGN_NEXT)) {
    if (ItemLabel(p, c) == label) return c;
    if (HTREEITEM inner = FindItem(p, label, c)) return inner;
  }
  return nullptr;
}

bool Select(const Page& p, const std::string& label) {
  HTREEITEM item = FindItem(p, label);
  return item && SendMessageA(p.tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
}

bool WaitGone(HWND hwnd) { return scn::WaitForWindowGone(hwnd, kWaitMs); }

// Fills the item dialog that the command opened and confirms it.
int FillItemDialog(const Page& p, const char* name, const char* target) {
  HWND dialog = WaitOwnedDialog(p);
  if (!dialog || !GetDlgItem(dialog, kItemName)) return scn::Fail("no item dialog");
  SendMessageA(GetDlgItem(dialog, kItemName), WM_SETTEXT, 0, (LPARAM)name);
  SendMessageA(GetDlgItem(dialog, kItemTarget), WM_SETTEXT, 0, (LPARAM)target);
  Click(dialog, IDOK);
  return WaitGone(dialog) ? Sync(p) : scn::Fail("the item dialog stayed");
}

// Types `label` into the label editor the tree has open (or opens within the wait) and ends it.
int TypeLabel(const Page& p, const char* label) {
  HWND edit = nullptr;
  DWORD start = GetTickCount();
  while (!(edit = (HWND)SendMessageA(p.tree, TVM_GETEDITCONTROL, 0, 0)) &&
         GetTickCount() - start < kWaitMs)
    Sleep(scn::kPollMs);
  if (!edit) return scn::Fail("no label editor");
  SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)label);
  SendMessageA(p.tree, TVM_ENDEDITLABELNOW, FALSE, 0);
  return Sync(p);
}

int AnswerBox(const Page& p, const char* answer) {
  HWND box = WaitOwnedDialog(p);
  if (!box) return scn::Fail("no message box");
  int button = !std::strcmp(answer, "yes") ? IDYES : !std::strcmp(answer, "no") ? IDNO : IDOK;
  Click(box, button);
  return WaitGone(box) ? Sync(p) : scn::Fail("the message box stayed");
}

// Selects `folder` in the chooser's tree, where it stands beside the folder
// the chooser starts at (the current root): the sibling of that name is
// clicked, as a user would. Wine's chooser takes neither a selection sent from
// another process nor a path typed into its edit box.
bool SelectInChooser(const Page& p, HWND chooser, const char* folder) {
  HWND tree = nullptr;
  for (const scn::ChildControl& c : scn::ListChildControls(chooser, false))
    if (c.className == "SysTreeView32") tree = c.hwnd;
  const char* name = std::strrchr(folder, '\\');
  if (!tree || !name) return false;
  HTREEITEM start = nullptr;
  for (DWORD t = GetTickCount(); !start && GetTickCount() - t < kWaitMs; Sleep(scn::kPollMs))
    start = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  HTREEITEM parent = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)start);
  for (HTREEITEM c = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)parent); c;
       c = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)c)) {
    if (lstrcmpiA(TreeLabel(tree, p.process, c).c_str(), name + 1) != 0) continue;
    return SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)c) != 0;
  }
  return false;
}

int SwitchRoot(const Page& p, const char* folder, const char* answer) {
  Post(p, kCmdChooseRoot);
  HWND chooser = WaitOwnedDialog(p);
  if (!chooser) return scn::Fail("no folder chooser");
  if (!SelectInChooser(p, chooser, folder)) return scn::Fail("the chooser did not take %s", folder);
  Click(chooser, IDOK);
  if (!WaitGone(chooser)) return scn::Fail("the chooser stayed");
  if (!std::strcmp(answer, "none")) {
    if (HWND box = WaitOwnedDialog(p, 1000)) {
      Click(box, IDCANCEL);
      return scn::Fail("a message box showed");
    }
    return Sync(p);
  }
  // Boxes one after the other: "yes,no" answers two.
  std::string answers = answer;
  for (size_t from = 0;;) {
    size_t comma = answers.find(',', from);
    std::string one = answers.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (int failed = AnswerBox(p, one.c_str())) return failed;
    if (comma == std::string::npos) return 0;
    from = comma + 1;
  }
}

int ExpectTree(const Page& p, const char* want) {
  std::string have = Hierarchy(p, nullptr);
  if (have == want) return 0;
  return scn::Fail("tree is \"%s\", expected \"%s\"", have.c_str(), want);
}

int CopyIn(const Page& p, const char* file, const char* folder, const char* want) {
  std::string to = std::string(folder) + "\\" + (std::strrchr(file, '\\') + 1);
  if (!CopyFileA(file, to.c_str(), TRUE)) return scn::Fail("copy failed");
  DWORD started = GetTickCount();
  std::string have;
  while (GetTickCount() - started < kWaitMs) {
    have = Hierarchy(p, nullptr);
    if (have == want) {
      DWORD after = GetTickCount() - started;
      scn::Log("tree changed after %lu ms", (unsigned long)after);
      return after >= kWatcherPauseMs - 50 ? 0
                                           : scn::Fail("the tree changed before the pause was over");
    }
    Sleep(20);
  }
  return scn::Fail("tree is \"%s\", expected \"%s\"", have.c_str(), want);
}

int PrintPoint(const Page& p, const char* label, const char* where) {
  HTREEITEM item = FindItem(p, label);
  if (!item) return scn::Fail("no %s", label);
  RECT r = {};
  std::memcpy(&r, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the rectangle
  scn::RemoteBuffer rb(p.process, sizeof r);
  DWORD_PTR ok = 0;
  if (!rb.ok() || !rb.Write(&r, sizeof r) ||
      !SendMessageTimeoutA(p.tree, TVM_GETITEMRECT, TRUE, (LPARAM)rb.address(), SMTO_NORMAL, 5000,
                           &ok) ||
      !ok || !rb.Read(&r, sizeof r))
    return scn::Fail("no rectangle for %s", label);
  POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (!std::strcmp(where, "top")) at.y = r.top + 1;
  if (!std::strcmp(where, "bottom")) at.y = r.bottom - 2;
  ClientToScreen(p.tree, &at);
  std::printf("%ld %ld\n", at.x, at.y);
  return 0;
}

int ExpectMenu(const char* target) {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return scn::Fail("no shared block");
  int32_t t = b->favPoolOffset;
  if (t <= 0 || t >= trv::kFavMenuSize) return scn::Fail("no compiled menu");
  const char* table = (const char*)b->favMenu + t;
  size_t size = trv::kFavMenuSize - t;
  // The table begins with ten unterminated digits.
  for (size_t i = 10; i < size && table[i]; i += strnlen(table + i, size - i) + 1)
    if (!std::strcmp(table + i, target)) return 0;
  return scn::Fail("the compiled menu lacks %s", target);
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "expect-menu" && argc == 3) return ExpectMenu(argv[2]);

  Page p;
  if (!FindPage(&p)) return scn::Fail("no favourites page");
  if (cmd == "wait" && argc == 2) return 0;
  if (cmd == "add" && argc == 4) {
    Post(p, kCmdAdd);
    return FillItemDialog(p, argv[2], argv[3]);
  }
  if (cmd == "edit" && argc == 5) {
    if (!Select(p, argv[2])) return scn::Fail("no %s", argv[2]);
    Post(p, kCmdEdit);
    return FillItemDialog(p, argv[3], argv[4]);
  }
  if (cmd == "new-submenu" && argc == 3)
    return Send(p, kCmdSubmenu) ? 1 : TypeLabel(p, argv[2]);
  if (cmd == "new-separator" && argc == 2) return Send(p, kCmdSeparator);
  if (cmd == "select" && argc == 3) return Select(p, argv[2]) ? 0 : scn::Fail("no %s", argv[2]);
  if (cmd == "rename" && argc == 4) {
    if (!Select(p, argv[2])) return scn::Fail("no %s", argv[2]);
    return Send(p, kCmdRename) ? 1 : TypeLabel(p, argv[3]);
  }
  if (cmd == "delete" && argc == 3) {
    if (!Select(p, argv[2])) return scn::Fail("no %s", argv[2]);
    return Send(p, kCmdDelete);
  }
  if (cmd == "delete-all" && argc == 3) {
    Post(p, kCmdDeleteAll);
    return AnswerBox(p, argv[2]);
  }
  if (cmd == "switch-root" && argc == 4) return SwitchRoot(p, argv[2], argv[3]);
  if (cmd == "expect-tree" && argc == 3) return ExpectTree(p, argv[2]);
  if (cmd == "point" && argc == 4) return PrintPoint(p, argv[2], argv[3]);
  if (cmd == "copy-in" && argc == 5 && std::strrchr(argv[2], '\\'))
    return CopyIn(p, argv[2], argv[3], argv[4]);
  return scn::Fail("usage: see the head of scn_favpage.cpp");
}
