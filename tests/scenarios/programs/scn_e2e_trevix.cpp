// Works a running Trevix from outside for the end-to-end scenarios of the
// favourites requests and the control window: shortcuts made and read as a
// user's shell would, favourite requests through szTransfer, the tabs and the
// size grip of the control window on the screen, the link update dialog.
// One command per run; exit code 0 when it worked and every check held.
//   make-link <file> <target> <description>
//   expect-link <file> <target>       the shortcut points at <target> (a trailing backslash aside)
//   request <text> [folder]           szTransfer = text, zero, folder; command 1014 with 9
//   expect-item-text <text>           szTransfer holds the text of the inserted item
//   expect-status <part>...           the control window's status line holds every part (within 5 s)
//   expect-menu-lacks <target>        no entry of the compiled menu has this target
//   expect-menu-has <target> <ms>     an entry of the compiled menu has this target (within ms)
//   expect-compiles <n> <ms> [from to]  the menu is compiled n times within ms (after
//                                     copying every file of folder <from> into <to> at once)
//   tabs                              prints "TAB <n> <x> <y>": each tab's centre on the screen
//   expect-page <n>                   tab n is selected, its page alone shows, inside the tab control
//   grip                              prints "x y", a point of the size grip on the screen
//   expect-min-size                   the window has exactly its minimum size
//   expect-size <w> <h>               the window is w x h
//   size                              prints "w h" of the window
//   caption-button <min|close>        prints "x y", a point of that caption button on the screen
//   update-links <0|1|2|cancel>       "Update links...", that choice, OK (or Cancel)
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioLib.h"
#include "WaitScale.h"
#include "SharedBlock.h"

namespace {

constexpr DWORD kWaitMs = 15000;
constexpr int kTabs = 1043, kExitButton = 1026, kTree = 1004, kStatusLine = 1028;
constexpr DWORD kStatusWaitMs = 5000;
constexpr int kUpdateLinks = 1104, kFirstLinkChoice = 1054;

// --- Shortcuts, through the shell's COM objects bound at run time ---

const GUID kClsidShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kIidShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kIidPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

typedef HRESULT(WINAPI* CoInitializeFn)(void*);
typedef HRESULT(WINAPI* CoCreateInstanceFn)(REFCLSID, IUnknown*, DWORD, REFIID, void**);

IShellLinkA* NewShellLink() {
  HMODULE ole = LoadLibraryA("ole32.dll");
  auto init = ole ? (CoInitializeFn)GetProcAddress(ole, "CoInitialize") : nullptr;
  auto create = ole ? (CoCreateInstanceFn)GetProcAddress(ole, "CoCreateInstance") : nullptr;
  if (!init || !create) return nullptr;
  init(nullptr);
  IShellLinkA* link = nullptr;
  if (FAILED(create(kClsidShellLink, nullptr, CLSCTX_INPROC_SERVER, kIidShellLinkA, (void**)&link)))
    return nullptr;
  return link;
}

bool WithLinkFile(const char* file, bool save, IShellLinkA* link) {
  IPersistFile* persist = nullptr;
  if (FAILED(link->QueryInterface(kIidPersistFile, (void**)&persist))) return false;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH);
  HRESULT hr = save ? persist->Save(wide, TRUE) : persist->Load(wide, STGM_READ);
  persist->Release();
  return SUCCEEDED(hr);
}

int MakeLink(const char* file, const char* target, const char* description) {
  IShellLinkA* link = NewShellLink();
  if (!link) return scn::Fail("no shell link object");
  link->SetPath(target);
  link->SetDescription(description);
  bool saved = WithLinkFile(file, true, link);
  link->Release();
  return saved ? 0 : scn::Fail("cannot save %s", file);
}

int ExpectLink(const char* file, const char* target) {
  IShellLinkA* link = NewShellLink();
  if (!link) return scn::Fail("no shell link object");
  char path[MAX_PATH] = "";
  bool loaded = WithLinkFile(file, false, link) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0));
  link->Release();
  if (!loaded) return scn::Fail("cannot read %s", file);
  scn::Log("link: %s -> %s", file, path);
  // Shells differ in whether they keep a folder's trailing backslash.
  std::string have = path, want = target;
  if (have.size() > 3 && have.back() == '\\') have.pop_back();
  if (want.size() > 3 && want.back() == '\\') want.pop_back();
  return lstrcmpiA(have.c_str(), want.c_str()) == 0 ? 0
                                                      : scn::Fail("%s points at %s, not %s", file, path, target);
}

// --- The running control program ---

HWND ControlWindow() {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  DWORD start = GetTickCount();
  do {
    if (scn::ReadSharedBlock(b.get())) {
      HWND hwnd = (HWND)(UINT_PTR)b->hwndControl;
      if (hwnd && IsWindow(hwnd)) return hwnd;
    }
    Sleep(scn::kPollMs);
  } while (GetTickCount() - start < kWaitMs);
  scn::Fail("no control program");
  return nullptr;
}

// Returns once the control program's UI thread has done what was posted before.
bool Sync(HWND hwnd) {
  DWORD_PTR result;
  return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &result) != 0;
}

int Request(const char* text, const char* folder) {
  HWND control = ControlWindow();
  bool written = control && scn::EditSharedBlock([&](trv::SharedBlock* b) {
    size_t len = std::strlen(text);
    std::memset(b->szTransfer, 0, sizeof b->szTransfer);
    std::memcpy(b->szTransfer, text, len);
    std::strcpy(b->szTransfer + len + 1, folder);
  });
  if (!written) return scn::Fail("no block or no control window");
  // Sent, not posted as the hook library does, so that it is done when this returns.
  DWORD_PTR result;
  return SendMessageTimeoutA(control, WM_COMMAND, trv::CMD_FROM_HOOK, 9, SMTO_NORMAL, kWaitMs, &result)
             ? 0
             : scn::Fail("the control window does not answer");
}

std::string StatusLine(HWND control) {
  char text[1024] = "";
  GetWindowTextA(GetDlgItem(control, kStatusLine), text, sizeof text);
  return text;
}

int ExpectStatus(char** parts, int count) {
  HWND control = ControlWindow();
  if (!control) return 1;
  std::string have;
  DWORD start = GetTickCount();
  do {
    have = StatusLine(control);
    bool all = true;
    for (int i = 0; i < count; ++i) all = all && have.find(parts[i]) != std::string::npos;
    if (all) return 0;
    Sleep(scn::kPollMs);
  } while (GetTickCount() - start < testbed::Scaled(kStatusWaitMs));
  return scn::Fail("the status line says \"%s\"", have.c_str());
}

int ExpectItemText(const char* text) {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return scn::Fail("no shared block");
  std::string have(b->szTransfer, strnlen(b->szTransfer, sizeof b->szTransfer));
  scn::Log("item text: \"%s\"", have.c_str());
  return have == text ? 0 : scn::Fail("the item reads \"%s\", expected \"%s\"", have.c_str(), text);
}

// Whether the compiled menu in the block has an entry with this target; -1: no menu.
int MenuHas(const char* target) {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return -1;
  int32_t t = b->favPoolOffset;
  if (t <= 0 || t >= trv::kFavMenuSize) return -1;
  const char* table = (const char*)b->favMenu + t;
  size_t size = trv::kFavMenuSize - t;
  for (size_t i = 10; i < size && table[i]; i += strnlen(table + i, size - i) + 1)
    if (!std::strcmp(table + i, target)) return 1;
  return 0;
}

int ExpectMenuLacks(const char* target) {
  int has = MenuHas(target);
  if (has < 0) return scn::Fail("no compiled menu");
  return has ? scn::Fail("the compiled menu still has %s", target) : 0;
}

int ExpectMenuHas(const char* target, DWORD ms) {
  for (DWORD start = GetTickCount();; Sleep(50)) {
    if (MenuHas(target) == 1) return 0;
    if (GetTickCount() - start > ms) return scn::Fail("the compiled menu lacks %s", target);
  }
}

// Every compile zeroes the whole region first: a mark in its last byte,
// set and checked under mutex R, which the compile holds throughout.
int ExpectCompiles(int want, DWORD ms, const char* from, const char* to) {
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, trv::kMutexMenu);
  int compiles = 0;
  bool mapped = mutex && scn::EditSharedBlock([&](trv::SharedBlock* b) {
    volatile uint8_t* mark = &b->favMenu[trv::kFavMenuSize - 1];
    auto locked = [&](auto fn) {
      if (WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0) return false;
      bool result = fn();
      ReleaseMutex(mutex);
      return result;
    };
    locked([&] { return *mark = 0x5A, true; });
    if (from) {
      WIN32_FIND_DATAA fd;
      HANDLE find = FindFirstFileA((std::string(from) + "\\*").c_str(), &fd);
      for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &fd))
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          CopyFileA((std::string(from) + "\\" + fd.cFileName).c_str(),
                    (std::string(to) + "\\" + fd.cFileName).c_str(), TRUE);
      if (find != INVALID_HANDLE_VALUE) FindClose(find);
    }
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(10))
      compiles += locked([&] { return *mark == 0 ? (*mark = 0x5A, true) : false; });
  });
  if (!mapped) return scn::Fail("no block or no mutex R");
  scn::Log("compiles within %lu ms: %d", (unsigned long)ms, compiles);
  return compiles == want ? 0 : scn::Fail("%d compiles, expected %d", compiles, want);
}

// --- Tabs and pages ---

std::string TabLabel(HWND tabs, int index) {
  struct Remote {
    TCITEMA item;
    char text[128];
  } local = {};
  scn::RemoteBuffer rb(scn::ProcessOf(tabs), sizeof local);
  local.item.mask = TCIF_TEXT;
  local.item.pszText = (char*)rb.address() + offsetof(Remote, text);
  local.item.cchTextMax = sizeof local.text;
  DWORD_PTR ok = 0;
  if (!rb.ok() || !rb.Write(&local, sizeof local) ||
      !SendMessageTimeoutA(tabs, TCM_GETITEMA, index, (LPARAM)rb.address(), SMTO_NORMAL, 5000, &ok) ||
      !ok || !rb.Read(&local, sizeof local))
    return "?";
  local.text[sizeof local.text - 1] = '\0';
  return local.text;
}

bool TabRect(HWND tabs, int index, RECT* r) {
  scn::RemoteBuffer rb(scn::ProcessOf(tabs), sizeof *r);
  DWORD_PTR ok = 0;
  return rb.ok() &&
         SendMessageTimeoutA(tabs, TCM_GETITEMRECT, index, (LPARAM)rb.address(), SMTO_NORMAL, 5000, &ok) &&
         ok && rb.Read(r, sizeof *r);
}

int PrintTabs() {
  HWND control = ControlWindow();
  HWND tabs = control ? GetDlgItem(control, kTabs) : nullptr;
  if (!tabs) return scn::Fail("no tab control");
  int n = (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < n; ++i) {
    RECT r;
    if (!TabRect(tabs, i, &r)) return scn::Fail("no rectangle for tab %d", i + 1);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tabs, &centre);
    std::printf("TAB %d %ld %ld %s\n", i + 1, centre.x, centre.y, TabLabel(tabs, i).c_str());
  }
  return n == 5 ? 0 : scn::Fail("%d tabs, expected 5", n);
}

RECT ScreenRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

// The pages are the control window's child dialogs captioned like the tabs.
std::vector<HWND> Pages(HWND control, HWND tabs, std::vector<std::string>* labels) {
  int n = (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
  std::vector<HWND> pages(n);
  labels->clear();
  for (int i = 0; i < n; ++i) labels->push_back(TabLabel(tabs, i));
  for (HWND c = GetWindow(control, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (scn::ClassOf(c) != "#32770") continue;
    for (int i = 0; i < n; ++i)
      if (scn::TextOf(c) == (*labels)[i]) pages[i] = c;
  }
  return pages;
}

int ExpectPage(int tab) {
  HWND control = ControlWindow();
  HWND tabs = control ? GetDlgItem(control, kTabs) : nullptr;
  if (!tabs) return scn::Fail("no tab control");
  std::vector<std::string> labels;
  std::vector<HWND> pages;
  int selected = -1;
  bool shown = false;
  DWORD start = GetTickCount();
  do {
    pages = Pages(control, tabs, &labels);
    selected = (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0) + 1;
    shown = selected == tab;
    for (int i = 0; i < (int)pages.size(); ++i)
      shown = shown && pages[i] && IsWindowVisible(pages[i]) == (i + 1 == tab);
    if (!shown) Sleep(scn::kPollMs);
  } while (!shown && GetTickCount() - start < kWaitMs);
  if (selected != tab) return scn::Fail("tab %d is selected, expected %d", selected, tab);
  if (!shown) return scn::Fail("tab %d (%s): not its page alone shows", tab, labels[tab - 1].c_str());
  // The page lies inside the tab control, below the row of tabs.
  RECT page = ScreenRect(pages[tab - 1]), area = ScreenRect(tabs), first;
  TabRect(tabs, 0, &first);
  if (page.left < area.left || page.right > area.right || page.bottom > area.bottom ||
      page.top < area.top + (first.bottom - first.top))
    return scn::Fail("page %d lies outside the tab control's page area", tab);
  scn::Log("tab %d: page \"%s\" shows, %ldx%ld", tab, labels[tab - 1].c_str(), page.right - page.left,
           page.bottom - page.top);
  return 0;
}

// --- Size ---

int Grip() {
  HWND control = ControlWindow();
  if (!control) return 1;
  RECT client;
  GetClientRect(control, &client);
  POINT at = {client.right - 5, client.bottom - 5};
  ClientToScreen(control, &at);
  std::printf("%ld %ld\n", at.x, at.y);
  return 0;
}

// The header panel: the one child dialog that is no page.
HWND HeaderPanel(HWND control) {
  HWND tabs = GetDlgItem(control, kTabs);
  std::vector<std::string> labels;
  std::vector<HWND> pages = Pages(control, tabs, &labels);
  for (HWND c = GetWindow(control, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    bool page = false;
    for (HWND p : pages) page = page || p == c;
    if (!page && scn::ClassOf(c) == "#32770") return c;
  }
  return nullptr;
}

// The size the window takes when asked for far less. Its rule: at least 6
// exit buttons wide (and the header panel) and 16 high below the tabs, more
// where the largest page needs it; false when it is below the buttons' part.
bool MinimumSize(HWND control, SIZE* min) {
  RECT exitButton = ScreenRect(GetDlgItem(control, kExitButton));
  RECT tabs = ScreenRect(GetDlgItem(control, kTabs));
  MapWindowPoints(nullptr, control, (POINT*)&tabs, 2);
  SIZE buttons = {6 * (exitButton.right - exitButton.left),
                  tabs.top + 16 * (exitButton.bottom - exitButton.top) + 8};
  HWND panel = HeaderPanel(control);
  if (panel && IsWindowVisible(panel)) {
    RECT r = ScreenRect(panel);
    buttons.cx += r.right - r.left + 3;
  }
  RECT was = ScreenRect(control);
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(control, nullptr, 0, 0, 1, 1, flags);
  RECT r = ScreenRect(control);
  SetWindowPos(control, nullptr, 0, 0, was.right - was.left, was.bottom - was.top, flags);
  *min = {r.right - r.left, r.bottom - r.top};
  scn::Log("smallest window %ldx%ld, from the buttons %ldx%ld", min->cx, min->cy, buttons.cx, buttons.cy);
  return min->cx >= buttons.cx && min->cy >= buttons.cy;
}

int ExpectSize(int width, int height) {
  HWND control = ControlWindow();
  if (!control) return 1;
  if (width < 0) {
    SIZE min;
    if (!MinimumSize(control, &min)) return scn::Fail("the smallest window is smaller than its buttons need");
    width = min.cx;
    height = min.cy;
  }
  RECT r = ScreenRect(control);
  scn::Log("window %ldx%ld, expected %dx%d", r.right - r.left, r.bottom - r.top, width, height);
  return r.right - r.left == width && r.bottom - r.top == height ? 0 : scn::Fail("wrong size");
}

int PrintSize() {
  HWND control = ControlWindow();
  if (!control) return 1;
  RECT r = ScreenRect(control);
  std::printf("%ld %ld\n", r.right - r.left, r.bottom - r.top);
  return 0;
}

// Found by the window's own hit test along the middle of its caption.
int CaptionButton(const char* which) {
  HWND control = ControlWindow();
  if (!control) return 1;
  LRESULT want = !std::strcmp(which, "min") ? HTMINBUTTON : HTCLOSE;
  RECT r = ScreenRect(control);
  int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = r.right - 1; x > r.right - 200 && x > r.left; --x) {
    DWORD_PTR hit = 0;
    if (!SendMessageTimeoutA(control, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 5000, &hit))
      return scn::Fail("the window does not answer");
    if ((LRESULT)hit != want) continue;
    std::printf("%d %d\n", x - 4, y);  // inside the button, off its edge
    return 0;
  }
  return scn::Fail("no %s button on the caption", which);
}

// --- Link update dialog ---

struct OwnedSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindOwned(HWND hwnd, LPARAM arg) {
  OwnedSearch* s = (OwnedSearch*)arg;
  if (GetWindow(hwnd, GW_OWNER) != s->owner || !IsWindowVisible(hwnd) || scn::ClassOf(hwnd) != "#32770")
    return TRUE;
  s->found = hwnd;
  return FALSE;
}

BOOL CALLBACK FindTree(HWND child, LPARAM out) {
  if (GetDlgCtrlID(child) != kTree) return TRUE;
  *(HWND*)out = child;
  return FALSE;
}

int UpdateLinks(const char* choice) {
  HWND control = ControlWindow();
  HWND tree = nullptr;
  if (control) EnumChildWindows(control, FindTree, (LPARAM)&tree);
  if (!tree) return scn::Fail("no favourites page");
  HWND page = GetParent(tree);
  PostMessageA(page, WM_COMMAND, MAKEWPARAM(kUpdateLinks, BN_CLICKED), (LPARAM)GetDlgItem(page, kUpdateLinks));
  OwnedSearch s = {control, nullptr};
  for (DWORD start = GetTickCount(); !s.found && GetTickCount() - start < kWaitMs; Sleep(scn::kPollMs))
    EnumWindows(FindOwned, (LPARAM)&s);
  HWND dialog = s.found;
  if (!dialog || !GetDlgItem(dialog, kFirstLinkChoice)) return scn::Fail("no link update dialog");
  if (SendMessageA(GetDlgItem(dialog, kFirstLinkChoice), BM_GETCHECK, 0, 0) != BST_CHECKED)
    return scn::Fail("the first choice is not preset");
  int button = IDCANCEL;
  if (std::strcmp(choice, "cancel")) {
    // A click on the radio button: the button checks itself and tells the dialog.
    HWND radio = GetDlgItem(dialog, kFirstLinkChoice + std::atoi(choice));
    DWORD_PTR result;
    SendMessageTimeoutA(radio, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
    if (SendMessageA(radio, BM_GETCHECK, 0, 0) != BST_CHECKED) return scn::Fail("choice %s not taken", choice);
    button = IDOK;
  }
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
  if (!scn::WaitForWindowGone(dialog, kWaitMs)) return scn::Fail("the dialog stays");
  return Sync(control) ? 0 : scn::Fail("the control window does not answer");
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "make-link" && argc == 5) return MakeLink(argv[2], argv[3], argv[4]);
  if (cmd == "expect-link" && argc == 4) return ExpectLink(argv[2], argv[3]);
  if (cmd == "request" && (argc == 3 || argc == 4)) return Request(argv[2], argc == 4 ? argv[3] : "");
  if (cmd == "expect-item-text" && argc == 3) return ExpectItemText(argv[2]);
  if (cmd == "expect-status" && argc >= 3) return ExpectStatus(argv + 2, argc - 2);
  if (cmd == "expect-menu-lacks" && argc == 3) return ExpectMenuLacks(argv[2]);
  if (cmd == "expect-menu-has" && argc == 4) return ExpectMenuHas(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (cmd == "expect-compiles" && argc == 4) return ExpectCompiles(std::atoi(argv[2]), std::atoi(argv[3]), 0, 0);
  if (cmd == "expect-compiles" && argc == 6)
    return ExpectCompiles(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5]);
  if (cmd == "tabs" && argc == 2) return PrintTabs();
  if (cmd == "expect-page" && argc == 3) return ExpectPage(std::atoi(argv[2]));
  if (cmd == "grip" && argc == 2) return Grip();
  if (cmd == "expect-min-size" && argc == 2) return ExpectSize(-1, -1);
  if (cmd == "expect-size" && argc == 4) return ExpectSize(std::atoi(argv[2]), std::atoi(argv[3]));
  if (cmd == "size" && argc == 2) return PrintSize();
  if (cmd == "caption-button" && argc == 3) return CaptionButton(argv[2]);
  if (cmd == "update-links" && argc == 3) return UpdateLinks(argv[2]);
  return scn::Fail("usage: see the head of scn_e2e_trevix.cpp");
}
