// Looks at and pokes the title-bar buttons of windows in other processes,
// through the shared block and cross-process messages. Each call does one
// thing; every wait is bounded polling. Exit code 0 when the checks held.
//   scn_button_probe notepad-open                 open notepad's File > Open; prints WINDOW
//   scn_button_probe find TITLE                    prints WINDOW of a visible window
//   scn_button_probe layout HWND [classic|themed]  checks the button strip; prints BUTTON and CAPTION
//   scn_button_probe expect HWND KEY=VALUE... [--timeout MS]
//   scn_button_probe set FIELD=VALUE...            writes settings fields of the block
//   scn_button_probe slot HWND FIELD=VALUE...      writes fields of the window's slot
//   scn_button_probe post HWND syscommand ID|maximize|restore|place X Y W H|redraw|msgbox|quit|theme on|off
//   scn_button_probe unroll HWND                   sends the unroll message, as the control program does
//   scn_button_probe menu-press HWND X Y           presses a menu button while mutex R is held elsewhere
//   scn_button_probe hold-menu-mutex MS            holds mutex R for MS milliseconds
//   scn_button_probe menu-mutex-held               mutex R is held by another process (within 5 s)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ButtonScenario.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

constexpr DWORD kDefaultTimeoutMs = 5000;
constexpr UINT kNotepadFileOpen = 0x101;
constexpr int kHitCaption = 2;

HWND ParseWindow(const char* s) { return reinterpret_cast<HWND>(std::strtoul(s, nullptr, 0)); }

trv::WindowSlot* FindSlot(trv::SharedBlock* b, HWND hwnd) {
  for (int n = 1; n <= trv::kSlotCount; ++n) {
    trv::WindowSlot* s = trv::SlotAt(b, n);
    if (s->hwnd == uint32_t(reinterpret_cast<UINT_PTR>(hwnd))) return s;
  }
  return nullptr;
}

int StripHeight() { return GetSystemMetrics(SM_CYSIZE) + 6; }

int HitTest(HWND hwnd, int x, int y) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(WORD(x), WORD(y)), SMTO_NORMAL, 2000, &result))
    return -1;
  return int(result);
}

bool Responsive(HWND hwnd) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 150, &result) != 0;
}

std::string Digits(const uint8_t v[4]) {
  char s[32];
  std::snprintf(s, sizeof s, "%u%u%u%u", v[0], v[1], v[2], v[3]);
  return s;
}

std::string Images(const uint8_t v[4]) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += v[i] == 255 ? '-' : char('0' + v[i] % 10);
  return s;
}

std::string Size(LRESULT packed) {
  if (packed == 0) return "none";
  if (packed == -1) return "offset";
  char s[32];
  std::snprintf(s, sizeof s, "%dx%d", int(packed >> 16), int(packed & 0xffff));
  return s;
}

// The current value of one key, as text.
std::string Actual(HWND hwnd, const std::string& key, const trv::SharedBlock& b) {
  const trv::WindowSlot* s = FindSlot(const_cast<trv::SharedBlock*>(&b), hwnd);
  char buf[64];
  auto num = [&](long v) {
    std::snprintf(buf, sizeof buf, "%ld", v);
    return std::string(buf);
  };
  RECT wr = {};
  GetWindowRect(hwnd, &wr);
  if (key == "exists") return num(IsWindow(hwnd) ? 1 : 0);
  if (key == "responsive") return num(Responsive(hwnd) ? 1 : 0);
  if (key == "topmost") return num((GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
  if (key == "size") return Size((wr.right - wr.left) << 16 | (wr.bottom - wr.top));
  if (key == "maximized") return num(IsZoomed(hwnd) ? 1 : 0);
  if (key == "pos") {
    std::snprintf(buf, sizeof buf, "%ld,%ld", wr.left, wr.top);
    return buf;
  }
  if (key == "busy") return num(b.busyCount);
  if (key == "rgn") {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutA(hwnd, kMsgRegion, 0, 0, SMTO_NORMAL, 2000, &r)) return "no-answer";
    return Size(LRESULT(r));
  }
  if (key == "menu") {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutA(hwnd, kMsgMenuState, 0, 0, SMTO_NORMAL, 2000, &r)) return "no-answer";
    return num(long(r));
  }
  if (!s) return "no-slot";
  if (key == "active") return num(s->active);
  if (key == "class") return num(s->iClass);
  if (key == "kinds") return Digits(s->btnKind);
  if (key == "images") return Images(s->btnImage);
  if (key == "pressed") return num(s->nPressed);
  if (key == "rolled") return num(s->nRolledHeight);
  if (key == "editid") return num(GetDlgCtrlID(reinterpret_cast<HWND>(UINT_PTR(s->hwndEdit))));
  return "unknown-key";
}

// Expected values may name a size: "strip" is the rolled-up height, "full"
// the window's width by that height, "maxfull" a maximised window's width by it.
std::string Expected(HWND hwnd, const std::string& value) {
  RECT wr = {};
  GetWindowRect(hwnd, &wr);
  char buf[64];
  if (value == "strip") {
    std::snprintf(buf, sizeof buf, "%d", StripHeight());
    return buf;
  }
  if (value == "full") {
    std::snprintf(buf, sizeof buf, "%dx%d", int(wr.right - wr.left), StripHeight());
    return buf;
  }
  if (value == "maxfull") {
    std::snprintf(buf, sizeof buf, "%dx%d", GetSystemMetrics(SM_CXMAXIMIZED), StripHeight());
    return buf;
  }
  return value;
}

int Expect(HWND hwnd, int argc, char** argv) {
  DWORD timeout = kDefaultTimeoutMs;
  int n = 0;
  std::string keys[16], values[16];
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
      timeout = std::strtoul(argv[++i], nullptr, 10);
      continue;
    }
    const char* eq = std::strchr(argv[i], '=');
    if (!eq || n == 16) return scn::Fail("bad expectation %s", argv[i]);
    keys[n] = std::string(argv[i], size_t(eq - argv[i]));
    values[n++] = eq + 1;
  }
  static trv::SharedBlock b;
  DWORD start = GetTickCount();
  std::string report;
  for (;;) {
    if (!scn::ReadSharedBlock(&b)) return scn::Fail("no shared block");
    bool all = true;
    report.clear();
    for (int i = 0; i < n; ++i) {
      std::string actual = Actual(hwnd, keys[i], b), want = Expected(hwnd, values[i]);
      if (actual != want) {
        all = false;
        report += " " + keys[i] + "=" + actual + " (want " + want + ")";
      }
    }
    if (all) return 0;
    if (GetTickCount() - start > timeout) return scn::Fail("expect %p:%s", (void*)hwnd, report.c_str());
    Sleep(50);
  }
}

bool IsCaptionButton(int hit) { return hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE || hit == HTHELP; }

// The strip sits in the caption, in index order from right to left, and ends
// nPixelsLeft pixels before the window's own caption buttons.
int Layout(HWND hwnd, const char* style) {
  static trv::SharedBlock b;
  DWORD start = GetTickCount();
  const trv::WindowSlot* s = nullptr;
  while (GetTickCount() - start < kDefaultTimeoutMs) {
    if (scn::ReadSharedBlock(&b) && (s = FindSlot(&b, hwnd)) && s->active) break;
    s = nullptr;
    Sleep(50);
  }
  if (!s) return scn::Fail("window %p never got an active slot", (void*)hwnd);
  RECT wr;
  GetWindowRect(hwnd, &wr);
  if (s->rcWindow.left != wr.left || s->rcWindow.top != wr.top || s->rcWindow.right != wr.right)
    return scn::Fail("rcWindow %d,%d,%d is not the window's %ld,%ld,%ld", s->rcWindow.left, s->rcWindow.top,
                     s->rcWindow.right, wr.left, wr.top, wr.right);
  scn::Log("WINDOW_RECT %ld %ld %ld %ld", wr.left, wr.top, wr.right, wr.bottom);
  scn::Log("class %d kinds %s images %s margin %d", s->iClass, Digits(s->btnKind).c_str(),
           Images(s->btnImage).c_str(), s->nRightMargin);

  int failures = 0, first = -1, last = -1;
  for (int i = 0; i < 4; ++i) {
    if (!s->btnKind[i]) continue;
    const trv::Rect32& r = s->rcButton[i];
    int x = wr.left + r.left, y = wr.top + r.top, w = r.right - r.left, h = r.bottom - r.top;
    scn::Log("BUTTON %d %u %d %d %d %d", i, s->btnKind[i], x, y, w, h);
    for (int dy : {0, h - 1})
      for (int dx : {0, w / 2, w - 1})
        if (HitTest(hwnd, x + dx, y + dy) != kHitCaption) {
          scn::Log("  button %d point %d,%d is not in the caption", i, x + dx, y + dy);
          ++failures;
        }
    if (last >= 0 && r.right > s->rcButton[last].left) {
      scn::Log("  button %d overlaps or lies right of button %d", i, last);
      ++failures;
    }
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return scn::Fail("no buttons");

  const trv::Rect32& right = s->rcButton[first];
  const trv::Rect32& left = s->rcButton[last];
  int y = wr.top + (right.top + right.bottom) / 2;
  int x = wr.left + right.right;
  while (x < wr.right && HitTest(hwnd, x, y) == kHitCaption) ++x;
  // Themed buttons are narrower, with 2 pixels between them and after the last.
  bool themed = right.right - right.left == GetSystemMetrics(SM_CXSIZE) - 4;
  int wantGap = b.nPixelsLeft + (themed ? 2 : 0);
  int gap = x - (wr.left + right.right);
  int hit = HitTest(hwnd, x, y);
  scn::Log("%s buttons; caption buttons start at %d (answer %d), gap %d", themed ? "themed" : "classic", x, hit, gap);
  if (style && std::strcmp(style, themed ? "themed" : "classic")) {
    scn::Log("  the buttons are not drawn %s", style);
    ++failures;
  }
  if (!IsCaptionButton(hit) || gap != wantGap) {
    scn::Log("  the strip does not end %d pixels before the caption buttons", wantGap);
    ++failures;
  }
  scn::Log("CAPTION %ld %d", wr.left + left.left - 8, y);
  return failures ? scn::Fail("%d layout checks failed", failures) : 0;
}

bool SetField(trv::SharedBlock* b, const char* name, long v) {
  if (!std::strcmp(name, "SysTopmost")) b->SysTopmost = uint8_t(v);
  else if (!std::strcmp(name, "SysRollup")) b->SysRollup = uint8_t(v);
  else if (!std::strcmp(name, "DisplayButtons")) b->DisplayButtons = uint32_t(v);
  else if (!std::strcmp(name, "nMaxRecent")) b->nMaxRecent = int16_t(v);
  else if (!std::strcmp(name, "nPixelsLeft")) b->nPixelsLeft = int32_t(v);
  else if (!std::strcmp(name, "bNoXpStyle")) b->bNoXpStyle = uint8_t(v);
  else if (!std::strcmp(name, "busyCount")) b->busyCount = int32_t(v);
  else return false;
  return true;
}

// An .ico file as an icon group in resource form: the 16-byte directory
// entries become 14-byte ones and the images follow them back to back.
bool LoadIcoIntoArea(const char* path, uint8_t* area) {
  static uint8_t file[65536];
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  size_t size = std::fread(file, 1, sizeof file, f);
  std::fclose(f);
  auto u16 = [](const uint8_t* p) { return unsigned(p[0] | p[1] << 8); };
  auto u32 = [](const uint8_t* p) { return unsigned(p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24); };
  if (size < 6) return false;
  unsigned count = u16(file + 4);
  size_t out = 6 + 14 * count;
  if (6 + 16 * count > size || out > size_t(trv::kImageAreaSize)) return false;
  std::memcpy(area, file, 6);
  for (unsigned k = 0; k < count; ++k) {
    const uint8_t* e = file + 6 + 16 * k;
    unsigned bytes = u32(e + 8), offset = u32(e + 12);
    if (offset > size || bytes > size - offset || out + bytes > size_t(trv::kImageAreaSize)) return false;
    std::memcpy(area + 6 + 14 * k, e, 12);
    area[6 + 14 * k + 12] = uint8_t(k + 1);
    area[6 + 14 * k + 13] = 0;
    std::memcpy(area + out, file + offset, bytes);
    out += bytes;
  }
  return true;
}

// "junk" fills an image area with a plausible header whose sizes run past
// it, "file:PATH" with an .ico file, "empty" clears it.
bool SetArea(trv::SharedBlock* b, const char* name, const char* value) {
  int n = -1;
  if (std::sscanf(name, "area%d", &n) != 1 || n < 0 || n >= trv::kImageAreaCount) return false;
  uint8_t* area = b->buttonImages[n];
  std::memset(area, 0, trv::kImageAreaSize);
  if (!std::strncmp(value, "file:", 5) && !LoadIcoIntoArea(value + 5, area)) {
    std::memset(area, 0, trv::kImageAreaSize);
    scn::Log("cannot load %s into area %d", value + 5, n);
  }
  if (!std::strcmp(value, "junk")) {
    for (int i = 0; i < trv::kImageAreaSize; ++i) area[i] = uint8_t(i * 131 + 7);
    area[4] = 3, area[5] = 0;  // three entries...
    area[6 + 8] = 0xf0, area[6 + 9] = 0x07;  // ...the first 2032 bytes long
  }
  return true;
}

int Set(int argc, char** argv) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("no shared block");
  for (int i = 0; i < argc; ++i) {
    char name[64];
    const char* eq = std::strchr(argv[i], '=');
    if (!eq || eq - argv[i] >= int(sizeof name)) return scn::Fail("bad field %s", argv[i]);
    std::memcpy(name, argv[i], eq - argv[i]);
    name[eq - argv[i]] = 0;
    if (SetArea(b, name, eq + 1)) continue;
    if (!SetField(b, name, std::strtol(eq + 1, nullptr, 0))) return scn::Fail("unknown field %s", name);
  }
  return 0;
}

int SetSlot(HWND hwnd, int argc, char** argv) {
  trv::SharedBlock* b = hk::OpenBlock();
  trv::WindowSlot* s = b ? FindSlot(b, hwnd) : nullptr;
  if (!s) return scn::Fail("window %p has no slot", (void*)hwnd);
  for (int i = 0; i < argc; ++i) {
    int index = 0;
    long v = 0;
    if (std::sscanf(argv[i], "pressed=%ld", &v) == 1) s->nPressed = int16_t(v);
    else if (std::sscanf(argv[i], "image%d=%ld", &index, &v) == 2 && index >= 0 && index < 4)
      s->btnImage[index] = uint8_t(v);
    else if (std::sscanf(argv[i], "kind%d=%ld", &index, &v) == 2 && index >= 0 && index < 4)
      s->btnKind[index] = uint8_t(v);
    else return scn::Fail("bad slot field %s", argv[i]);
  }
  return 0;
}

int Post(HWND hwnd, int argc, char** argv) {
  if (argc < 1) return scn::Fail("post: what?");
  std::string what = argv[0];
  BOOL ok = FALSE;
  if (what == "syscommand" && argc == 2)
    ok = PostMessageA(hwnd, WM_SYSCOMMAND, std::strtoul(argv[1], nullptr, 0), 0);
  else if (what == "maximize") ok = PostMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (what == "restore") ok = PostMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  else if (what == "redraw")
    ok = SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else if (what == "place" && argc == 5)
    ok = SetWindowPos(hwnd, nullptr, std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                      SWP_NOZORDER | SWP_NOACTIVATE);
  else if (what == "msgbox") ok = PostMessageA(hwnd, kMsgMessageBox, 0, 0);
  else if (what == "quit") ok = PostMessageA(hwnd, kMsgQuit, 0, 0);
  else if (what == "theme" && argc == 2) ok = PostMessageA(hwnd, kMsgTheme, std::strcmp(argv[1], "on") == 0, 0);
  else return scn::Fail("post: unknown %s", what.c_str());
  return ok ? 0 : scn::Fail("post %s failed", what.c_str());
}

int Unroll(HWND hwnd) {
  DWORD_PTR r = 0;
  if (!SendMessageTimeoutA(hwnd, WM_NULL, trv::UNROLL_MAGIC, trv::UNROLL_MAGIC, SMTO_NORMAL, 5000, &r))
    return scn::Fail("the window did not answer");
  return 0;
}

// A press at the cursor position, as the window's queue delivers it: a posted
// message carries the cursor position of the moment it was posted.
void PostPress(HWND hwnd, int x, int y) {
  SetCursorPos(x, y);
  PostMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(WORD(x), WORD(y)));
}

// Milliseconds until the window's thread answers again.
DWORD BlockedFor(HWND hwnd) {
  DWORD start = GetTickCount();
  Sleep(20);  // let the thread take the press first
  while (!Responsive(hwnd) && GetTickCount() - start < 10000) {
  }
  return GetTickCount() - start;
}

// Pressing a menu button waits for mutex R (1000 ms at most, without raising
// busyCount); a second press within 100 ms of the first is not a new press;
// once R is free a press passes at once and leaves R and busyCount as they were.
int MenuPress(HWND hwnd, int x, int y) {
  trv::SharedBlock* b = hk::OpenBlock();
  HANDLE mutex = CreateMutexA(nullptr, FALSE, trv::kMutexMenu);
  if (!b || !mutex) return scn::Fail("no block or mutex R");
  if (WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0) return scn::Fail("cannot take mutex R");
  int failures = 0;
  auto check = [&](bool ok, const char* what, long value) {
    scn::Log("%s %s: %ld", ok ? "ok  " : "FAIL", what, value);
    if (!ok) ++failures;
  };

  PostPress(hwnd, x, y);
  PostPress(hwnd, x, y);  // reaches the hook right after the first wait ends
  DWORD blocked = BlockedFor(hwnd);
  check(blocked >= 800 && blocked < 1800, "two quick presses wait for mutex R once (ms)", long(blocked));
  check(b->busyCount == 0, "busyCount without the mutex", b->busyCount);

  Sleep(300);
  PostPress(hwnd, x, y);
  blocked = BlockedFor(hwnd);
  check(blocked >= 800 && blocked < 1800, "a press after the expiry waits again (ms)", long(blocked));

  ReleaseMutex(mutex);
  Sleep(300);
  PostPress(hwnd, x, y);
  blocked = BlockedFor(hwnd);
  check(blocked < 800, "with mutex R free the press passes (ms)", long(blocked));
  check(b->busyCount == 0, "busyCount after the menu", b->busyCount);
  DWORD free = WaitForSingleObject(mutex, 0);
  check(free == WAIT_OBJECT_0, "mutex R released by the hook", long(free));
  if (free == WAIT_OBJECT_0) ReleaseMutex(mutex);
  CloseHandle(mutex);
  return failures ? scn::Fail("%d menu press checks failed", failures) : 0;
}

int HoldMenuMutex(DWORD ms) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, trv::kMutexMenu);
  if (!mutex || WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0) return scn::Fail("cannot take mutex R");
  Sleep(ms);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  return 0;
}

int MenuMutexHeld() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, trv::kMutexMenu);
  bool held = mutex && hk::WaitFor([&] {
    if (WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT) return true;
    ReleaseMutex(mutex);
    return false;
  }, 5000);
  if (mutex) CloseHandle(mutex);
  return held ? 0 : scn::Fail("mutex R is not held");
}

int NotepadOpen() {
  scn::WindowQuery q;
  q.className = "Notepad";
  HWND notepad = scn::WaitForTopWindow(q, 20000);
  if (!notepad) return scn::Fail("no notepad window");
  PostMessageA(notepad, WM_COMMAND, kNotepadFileOpen, 0);
  scn::WindowQuery d;
  d.className = "#32770";
  d.processId = scn::ProcessOf(notepad);
  HWND dialog = scn::WaitForTopWindow(d, 20000);
  if (!dialog) return scn::Fail("notepad's Open dialog did not show");
  scn::Log("WINDOW 0x%lx", (unsigned long)(UINT_PTR)dialog);
  return 0;
}

int Find(const char* title) {
  scn::WindowQuery q;
  q.title = title;
  HWND hwnd = scn::WaitForTopWindow(q, 20000);
  if (!hwnd) return scn::Fail("no window \"%s\"", title);
  scn::Log("WINDOW 0x%lx", (unsigned long)(UINT_PTR)hwnd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("usage: see the top of scn_button_probe.cpp");
  std::string cmd = argv[1];
  if (cmd == "notepad-open") return NotepadOpen();
  if (cmd == "find" && argc == 3) return Find(argv[2]);
  if (cmd == "set") return Set(argc - 2, argv + 2);
  if (cmd == "hold-menu-mutex" && argc == 3) return HoldMenuMutex(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "menu-mutex-held") return MenuMutexHeld();
  if (argc < 3) return scn::Fail("%s: which window?", cmd.c_str());
  HWND hwnd = ParseWindow(argv[2]);
  if (cmd == "layout") return Layout(hwnd, argc > 3 ? argv[3] : nullptr);
  if (cmd == "expect") return Expect(hwnd, argc - 3, argv + 3);
  if (cmd == "slot") return SetSlot(hwnd, argc - 3, argv + 3);
  if (cmd == "post") return Post(hwnd, argc - 3, argv + 3);
  if (cmd == "unroll") return Unroll(hwnd);
  if (cmd == "menu-press" && argc == 5) return MenuPress(hwnd, std::atoi(argv[3]), std::atoi(argv[4]));
  return scn::Fail("unknown command %s", cmd.c_str());
}
