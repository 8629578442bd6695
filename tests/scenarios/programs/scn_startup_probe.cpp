// Looks at a running control program from outside: its shared block, its
// window, its settings file and its message boxes. One command per run;
// exit code 0 when every check held.
//   prepare-settings <folder|default> <nPixelsLeft> [recent folder...]
//   delete-settings <folder|default>
//   expect-setting <folder|default> <whole line>
//   expect-cfgdir <folder|default>
//   set-cfgdir <folder>
//   check-first-start             block, icons, settings of a first start
//   expect-pixels <n>             a live control program whose block holds nPixelsLeft n
//   expect-hooks in|out           the system-wide hooks reach a new process, or not for a while
//   await-pixels <n>              the same, polled for a while
//   set-pixels <n>
//   show-tab <n> | hide           WM_COMMAND 1014 lParam n | the hide button
//   expect-shown <tab> | expect-hidden
//   expect-transfer <path>        szTransfer holds the add label and path
//   expect-no-control             the block is there and hwndControl is 0
//   expect-no-block
//   hold | release                keep the block open in a second process
//   hold-settings <folder|default>  keep settings.cfg open, unshared, until release
//   expect-held <folder|default>  settings.cfg is held that way (polled)
//   mark-block | expect-marks     bytes that only a zeroing start would clear
//   kill-control                  end the control program without its shutdown
//   message <expected text>       a message box of another process shows this text; OK it
//   message-string <id>           the same with string <id> of C:\Trevalis\TrvRes.dll
//   message-naming <text>...      a message box whose text holds each text; OK it
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "IconFile.h"
#include "ScenarioLib.h"
#include "SharedBlock.h"

namespace {

// Upper limit in milliseconds for the polling loops and for the waits on windows and processes.
constexpr DWORD kWaitMs = 20000;
// Hold and HoldSettings wait on this event and Release sets it from another process, so the three
// have to use the same name.
const char kReleaseEvent[] = "TrvScenarioReleaseBlock";
const char kMark[] = "kept-by-takeover";
const int kMarkedRecent = 20;  // a recent entry no settings file of these scenarios reaches
const int kTabControl = 1043;
const int kHideButton = 1011;

// Gives a private copy of the block, or null when there is none. Later changes by the control
// program do not show in it; a caller that waits for a change has to read again.
std::unique_ptr<trv::SharedBlock> ReadBlock() {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return nullptr;
  return b;
}

HWND ControlWindow(const trv::SharedBlock& b) {
  HWND hwnd = (HWND)(UINT_PTR)b.hwndControl;
  // The block can still carry the handle of a control program that was killed; IsWindow sorts such
  // a handle out.
  return hwnd && IsWindow(hwnd) ? hwnd : nullptr;
}

// Polls until the block exists and names a live control window.
HWND WaitForControl(std::unique_ptr<trv::SharedBlock>* block) {
  // The caller receives the copy in which the live window was found, so window and fields belong
  // to the same reading.
  DWORD start = GetTickCount();
  for (;;) {
    *block = ReadBlock();
    if (*block)
      if (HWND hwnd = ControlWindow(**block)) return hwnd;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32. The test follows the reading, so the block is looked at once even after a late
    // start.
    if (GetTickCount() - start >= kWaitMs) return nullptr;
    Sleep(scn::kPollMs);
  }
}

// The word "default" stands for the folder below the user's application data; any other argument
// is taken as the path itself.
std::string ConfigFolder(const char* arg) {
  if (std::strcmp(arg, "default")) return arg;
  char appData[MAX_PATH] = "";
  SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  return std::string(appData) + "\\Obrantic\\trv";
}

bool ReadWholeFile(const std::string& path, std::string* text) {
  // Binary mode keeps the carriage returns, which ExpectSetting looks for at the end of a line.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  text->clear();
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
  std::fclose(f);
  return true;
}

int PrepareSettings(int argc, char** argv) {
  if (argc < 4) return scn::Fail("prepare-settings <folder|default> <nPixelsLeft> [recent...]");
  std::string folder = ConfigFolder(argv[2]);
  // Create every level: the default lies two levels below the application-data folder.
  for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  FILE* f = std::fopen((folder + "\\settings.cfg").c_str(), "w");
  if (!f) return scn::Fail("cannot write %s\\settings.cfg", folder.c_str());
  // The four keys that make it ours.
  std::fprintf(f, "nMaxRecent = 12\nnPixelsLeft = %s\nCurrentDir = \nDisplayButtons = 47\n--- Recent ---\n",
               argv[3]);
  for (int i = 4; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fprintf(f, "--- Recent ---\n--- Exceptions ---\nV Notepad.exe\n--- Exceptions ---\n");
  std::fclose(f);
  scn::Log("probe: settings.cfg written to %s", folder.c_str());
  return 0;
}

int ExpectSetting(const char* folderArg, const char* line) {
  std::string path = ConfigFolder(folderArg) + "\\settings.cfg";
  std::string text;
  if (!ReadWholeFile(path, &text)) return scn::Fail("%s cannot be read", path.c_str());
  // The line end is part of the search, so "nPixelsLeft = 7" is not found in "nPixelsLeft = 70". A
  // last line without a line end does not count.
  if (text.find(std::string(line) + "\r\n") == std::string::npos)
    return scn::Fail("%s has no line \"%s\":\n%s", path.c_str(), line, text.c_str());
  return 0;
}

int ExpectCfgDir(const char* folderArg) {
  std::string expected = ConfigFolder(folderArg);
  char value[MAX_PATH] = "";
  DWORD size = sizeof value;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Obrantic\\Trevix\\Settings", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return scn::Fail("no registry key Software\\Obrantic\\Trevix\\Settings");
  RegQueryValueExA(key, "CfgDir", nullptr, nullptr, (BYTE*)value, &size);
  RegCloseKey(key);
  // Compared without regard to case, as Windows treats folder names.
  if (_stricmp(value, expected.c_str()))
    return scn::Fail("CfgDir is \"%s\", expected \"%s\"", value, expected.c_str());
  return 0;
}

int SetCfgDir(const char* folder) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Obrantic\\Trevix\\Settings", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return scn::Fail("cannot create the registry key");
  // The size of a REG_SZ value includes the closing zero: a path of 6 characters is written as 7
  // bytes.
  LONG rc = RegSetValueExA(key, "CfgDir", 0, REG_SZ, (const BYTE*)folder,
                           DWORD(std::strlen(folder) + 1));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? 0 : scn::Fail("cannot write CfgDir");
}

bool AllZero(const void* p, size_t n) {
  const unsigned char* bytes = (const unsigned char*)p;
  for (size_t i = 0; i < n; ++i)
    if (bytes[i]) return false;
  return true;
}

int CheckIconArea(const trv::SharedBlock& b, int area, const char* file) {
  // The parentheses zero the buffer, so the bytes after the icon data have a known value for the
  // comparison.
  std::unique_ptr<unsigned char[]> expected(new unsigned char[trv::kImageAreaSize]());
  size_t size = trv::ReadIconFile(file, expected.get(), trv::kImageAreaSize);
  if (size <= 6) return scn::Fail("%s gives no icon group (%u bytes)", file, (unsigned)size);
  // Compares the whole area, not just the icon's bytes: remains of another image behind a shorter
  // one would fail too.
  if (std::memcmp(b.buttonImages[area], expected.get(), trv::kImageAreaSize))
    return scn::Fail("image area %d does not hold %s", area, file);
  return 0;
}

// The system-wide hooks are in place when retrieving a message of our own
// maps the hook library into this process within waitMs.
bool HooksReachUs(DWORD waitMs = kWaitMs) {
  HWND window = CreateWindowA("STATIC", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  DWORD start = GetTickCount();
  bool loaded = false;
  while (!loaded && GetTickCount() - start < waitMs) {
    PostMessageA(window, WM_NULL, 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    loaded = GetModuleHandleA("TrevixH.dll") != nullptr;
    if (!loaded) Sleep(scn::kPollMs);
  }
  DestroyWindow(window);
  return loaded;
}

// Expects the settings written by prepare-settings and a block that was created by this start. All
// the checks run even after a failure, so one run shows everything that is wrong.
int CheckFirstStart() {
  std::unique_ptr<trv::SharedBlock> b;
  HWND hwnd = WaitForControl(&b);
  if (!hwnd) return scn::Fail("no control program came up");
  int failures = 0;
  // Turns a condition into a counted failure; the text goes through "%s" so that a percent sign in
  // it is not read as a format.
  auto check = [&](bool ok, const char* what) {
    if (!ok) failures += scn::Fail("%s", what);
  };
  // A different size means that the two programs disagree about the block's layout, and the field
  // checks below would then mean little.
  check(b->dwBlockSize == trv::kBlockSize, "dwBlockSize is not 192388");
  check(scn::ClassOf(hwnd) == "#32770", "hwndControl is not a dialog");
  check(scn::ProcessOf(hwnd) != GetCurrentProcessId(), "hwndControl is ours");
  check(!IsWindowVisible(hwnd), "the control window is visible");
  check(GetDlgItem(hwnd, kTabControl) != nullptr, "the control window has no tab control");
  // The pages and their tabs wait for the window's first show.
  check(SendMessageA(GetDlgItem(hwnd, kTabControl), TCM_GETITEMCOUNT, 0, 0) == 0,
        "the hidden window already has its tabs");
  // Compared with the icon files on disk, read here by the same ReadIconFile into a zeroed buffer.
  failures += CheckIconArea(*b, trv::IMG_FAVORITES, "C:\\Trevalis\\favorite.ico");
  failures += CheckIconArea(*b, trv::IMG_RECENT, "C:\\Trevalis\\recent.ico");
  // Parts of a new block that neither the settings nor the hooks touch.
  check(AllZero(b->reserved171392, sizeof b->reserved171392), "reserved area not zero");
  check(AllZero(b->reserved8, sizeof b->reserved8), "reserved bytes not zero");
  check(AllZero(b->szTransfer, sizeof b->szTransfer), "szTransfer not zero");
  check(AllZero(b->recentDirs[2], sizeof b->recentDirs - 2 * trv::kDirLen),
        "recent entries beyond the file's not zero");
  // The settings file of the configuration folder was loaded.
  check(b->nMaxRecent == 12 && b->nPixelsLeft == 7, "nMaxRecent/nPixelsLeft not from the file");
  // Neither name is in the prepared file, so these values have to come from the program's own
  // defaults.
  check(b->ResizeWidth == 125 && b->nWantClickDir == 1, "defaults missing");
  check(b->nRecent == 2 && !std::strcmp(b->recentDirs[0], "C:\\one") &&
            !std::strcmp(b->recentDirs[1], "C:\\two"),
        "recent list not from the file");
  // The file has the entry as "V Notepad.exe"; in the block its prefix is "04" and the name is in
  // lower case.
  check(b->nExceptions == 1 && !std::strcmp(b->exceptions[0], "04 notepad.exe"),
        "exceptions not from the file");
  check(!std::strcmp(b->szFavAddLabel, "Add favourite"), "szFavAddLabel not from TrvRes");
  // Needs a screen 1024 pixels wide: 97280 / 100 gives 972.
  check(b->cxDialogMax == 1024 * 95 / 100, "cxDialogMax not from the screen");
  check(HooksReachUs(), "the hooks are not installed");
  scn::Log("probe: first start checked, %d failure(s)", failures);
  return failures ? 1 : 0;
}

// Installed hooks map the library at the first message: one that stays out
// for this long is taken as no hooks.
constexpr DWORD kHooksAbsentMs = 2000;

int ExpectHooks(const char* state) {
  bool in = std::strcmp(state, "out") != 0;
  bool reached = HooksReachUs(in ? kWaitMs : scn::Scaled(kHooksAbsentMs));
  if (reached != in) return scn::Fail(in ? "the hooks are not installed" : "the hooks are still installed");
  return 0;
}

// Waits for a live control program, but then compares the value once; a change that comes later is
// not waited for.
int ExpectPixels(int n) {
  std::unique_ptr<trv::SharedBlock> b;
  if (!WaitForControl(&b)) return scn::Fail("no control program came up");
  if (b->nPixelsLeft != n) return scn::Fail("nPixelsLeft is %d, expected %d", b->nPixelsLeft, n);
  return 0;
}

// The control program reads a settings file late on its own: poll for it.
int AwaitPixels(int n) {
  std::unique_ptr<trv::SharedBlock> b;
  if (!WaitForControl(&b)) return scn::Fail("no control program came up");
  DWORD start = GetTickCount();
  for (;;) {
    if (!WaitForControl(&b)) return scn::Fail("the control program went");
    if (b->nPixelsLeft == n) return 0;
    if (GetTickCount() - start > scn::Scaled(15000))
      return scn::Fail("nPixelsLeft is %d, expected %d", b->nPixelsLeft, n);
    Sleep(scn::kPollMs);
  }
}

// Sends rather than posts, so the window has handled the message when this returns 0. The
// handler's own result is not looked at.
int SendToControl(UINT msg, WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<trv::SharedBlock> b;
  HWND hwnd = WaitForControl(&b);
  if (!hwnd) return scn::Fail("no control program came up");
  DWORD_PTR result;
  // A control program that hangs makes this fail, after 10 seconds at the latest, instead of
  // blocking the scenario.
  if (!SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result))
    return scn::Fail("the control window does not answer");
  return 0;
}

// Polls until the window is visible on the tab (the window shows before its tab changes).
int ExpectShown(int tab) {
  std::unique_ptr<trv::SharedBlock> b;
  HWND hwnd = WaitForControl(&b);
  if (!hwnd) return scn::Fail("no control program came up");
  DWORD start = GetTickCount();
  // The value TCM_GETCURSEL gives for no selection; it matches no tab from 1 upwards.
  LRESULT current = -1;
  for (;;) {
    bool visible = IsWindowVisible(hwnd);
    current = SendMessageA(GetDlgItem(hwnd, kTabControl), TCM_GETCURSEL, 0, 0);
    // Tabs are counted from 1 on the command line and from 0 by the control: tab 3 is index 2.
    if (visible && current == tab - 1) break;
    // Leaves the loop instead of returning, so that the tests below can tell a hidden window from
    // a wrong tab.
    if (GetTickCount() - start >= kWaitMs) break;
    Sleep(scn::kPollMs);
  }
  if (IsWindowVisible(hwnd) && current == tab - 1) {
    LRESULT tabs = SendMessageA(GetDlgItem(hwnd, kTabControl), TCM_GETITEMCOUNT, 0, 0);
    // The tabs are added at the window's first show; CheckFirstStart finds none of them before it.
    return tabs == 5 ? 0 : scn::Fail("the shown window has %d tabs, not five", (int)tabs);
  }
  if (!IsWindowVisible(hwnd)) return scn::Fail("the control window stays hidden");
  // Adding 1 returns to the command line's counting; no selection at all is reported as tab 0.
  return scn::Fail("tab %d is selected, expected %d", (int)current + 1, tab);
}

// Looks once without polling, so it belongs after a step that has finished, such as hide, which
// waits for its message to be handled.
int ExpectHidden() {
  std::unique_ptr<trv::SharedBlock> b;
  HWND hwnd = WaitForControl(&b);
  if (!hwnd) return scn::Fail("no control program came up");
  if (IsWindowVisible(hwnd)) return scn::Fail("the control window is visible");
  return 0;
}

int ExpectTransfer(const char* path) {
  std::unique_ptr<trv::SharedBlock> b = ReadBlock();
  if (!b) return scn::Fail("no block");
  const char* label = b->szTransfer;
  // The two strings lie one behind the other, each with its closing zero: after the 13 characters
  // of "Add favourite" the path starts at offset 14.
  const char* got = label + std::strlen(label) + 1;
  if (std::strcmp(label, b->szFavAddLabel) || std::strcmp(got, path))
    return scn::Fail("szTransfer holds \"%s\" / \"%s\"", label, got);
  return 0;
}

int ExpectNoControl() {
  std::unique_ptr<trv::SharedBlock> b = ReadBlock();
  if (!b) return scn::Fail("no block");
  // Tests the field itself and not whether the window lives: a handle left behind by a killed
  // control program fails here.
  if (b->hwndControl) return scn::Fail("hwndControl is still %08x", b->hwndControl);
  return 0;
}

int Hold() {
  // A manual-reset event stays set, so one release frees every process waiting on it. It is
  // created before the block is opened, so release can find it as soon as the log line has
  // appeared.
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, kReleaseEvent);
  // Windows keeps a named mapping while a handle to it is open. This handle alone makes the block
  // outlast the control program.
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, trv::kMappingName);
  if (!mapping) return scn::Fail("no block to hold");
  scn::Log("probe: holding the block");
  // After two minutes the holder gives up and reports failure, so a missing release does not leave
  // it running for good.
  DWORD rc = WaitForSingleObject(release, 120000);
  CloseHandle(mapping);
  return rc == WAIT_OBJECT_0 ? 0 : scn::Fail("never released");
}

// Another program holding settings.cfg, as a backup or a virus scanner may.
int HoldSettings(const char* folderArg) {
  std::string path = ConfigFolder(folderArg) + "\\settings.cfg";
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, kReleaseEvent);
  // The program that wrote the file a moment ago may not be gone yet in
  // Wine's server, its handle still open: a sharing violation is waited out.
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = 0, start = GetTickCount();
  for (;;) {
    file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    error = GetLastError();
    if (file != INVALID_HANDLE_VALUE || error != ERROR_SHARING_VIOLATION ||
        GetTickCount() - start >= scn::Scaled(kWaitMs))
      break;
    Sleep(scn::kPollMs);
  }
  if (file == INVALID_HANDLE_VALUE)
    return scn::Fail("cannot open %s (error %lu)", path.c_str(), error);
  scn::Log("probe: holding %s", path.c_str());
  DWORD rc = WaitForSingleObject(release, 120000);
  CloseHandle(file);
  return rc == WAIT_OBJECT_0 ? 0 : scn::Fail("never released");
}

int ExpectHeld(const char* folderArg) {
  std::string path = ConfigFolder(folderArg) + "\\settings.cfg";
  DWORD start = GetTickCount();
  for (;;) {
    // Asks for reading and shares reading and writing, so an ordinary reader or writer elsewhere
    // does not look like the holder.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    // Other errors, such as a missing file, do not count as held; the loop goes on until the time
    // is up.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) return 0;
    // Closed before the pause: HoldSettings asks for the file unshared and would fail while this
    // handle is open.
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (GetTickCount() - start >= kWaitMs) return scn::Fail("%s is not held", path.c_str());
    Sleep(scn::kPollMs);
  }
}

int Release() {
  // The event exists while a holder has it open, so failing to open it means that nobody is
  // waiting.
  HANDLE release = OpenEventA(EVENT_MODIFY_STATE, FALSE, kReleaseEvent);
  if (!release) return scn::Fail("no holder");
  SetEvent(release);
  CloseHandle(release);
  return 0;
}

// Run before a second control program starts; ExpectMarks then tells whether that one took the
// block over or built it anew. The edit is made in the shared block itself, not in a copy.
int MarkBlock() {
  bool ok = scn::EditSharedBlock([](trv::SharedBlock* b) {
    std::strcpy(b->recentDirs[kMarkedRecent], kMark);
    std::memset(b->buttonImages[trv::IMG_FAVORITES], 0x5A, trv::kImageAreaSize);
  });
  return ok ? 0 : scn::Fail("no block to mark");
}

// Waits for a live control window first, so the marks are judged after the new program has
// announced itself in the block.
int ExpectMarks() {
  std::unique_ptr<trv::SharedBlock> b;
  if (!WaitForControl(&b)) return scn::Fail("no control program came up");
  int failures = 0;
  if (std::strcmp(b->recentDirs[kMarkedRecent], kMark))
    failures += scn::Fail("the recent list was cleared");
  // One byte is enough as a sample, since MarkBlock filled the whole area with the same value.
  if (b->buttonImages[trv::IMG_FAVORITES][100] != 0x5A)
    failures += scn::Fail("the icon area was reloaded");
  return failures ? 1 : 0;
}

int KillControl() {
  std::unique_ptr<trv::SharedBlock> b;
  HWND hwnd = WaitForControl(&b);
  if (!hwnd) return scn::Fail("no control program came up");
  // SYNCHRONIZE is needed for the wait below, PROCESS_TERMINATE for ending the process.
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, scn::ProcessOf(hwnd));
  if (!process || !TerminateProcess(process, 9)) return scn::Fail("cannot end the control program");
  // TerminateProcess just starts the ending; the wait makes sure that the process is gone before
  // its window is checked.
  WaitForSingleObject(process, kWaitMs);
  CloseHandle(process);
  // Once the window is gone, ControlWindow rejects the old handle in the block, and a later
  // command waits for the next control program instead of finding this one.
  return scn::WaitForWindowGone(hwnd, kWaitMs) ? 0 : scn::Fail("its window stays");
}

// The text of a message box: its static control 0xFFFF.
int Message(const char* expected) {
  scn::WindowQuery query;
  query.className = "#32770";
  // Message boxes and other dialogs share this class; leaving out our own process keeps the probe
  // from answering itself.
  query.notProcessId = GetCurrentProcessId();
  HWND box = scn::WaitForTopWindow(query, kWaitMs);
  if (!box) return scn::Fail("no message box showed");
  std::string text = scn::TextOf(GetDlgItem(box, 0xFFFF));
  scn::Log("probe: message box \"%s\": %s", scn::TextOf(box).c_str(), text.c_str());
  // The text has been read by now, since OK closes the box. It is posted before the comparison, so
  // a box with the wrong text is closed too and does not hold up the program that shows it.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  if (text != expected) return scn::Fail("expected: %s", expected);
  return 0;
}

// Looks for parts of the text instead of the whole, for messages that contain paths or numbers.
// The order of the parts does not matter, and with none given any box passes.
int MessageNaming(int count, char** texts) {
  scn::WindowQuery query;
  query.className = "#32770";
  query.notProcessId = GetCurrentProcessId();
  HWND box = scn::WaitForTopWindow(query, kWaitMs);
  if (!box) return scn::Fail("no message box showed");
  std::string text = scn::TextOf(GetDlgItem(box, 0xFFFF));
  scn::Log("probe: message box \"%s\": %s", scn::TextOf(box).c_str(), text.c_str());
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  for (int i = 0; i < count; ++i)
    if (text.find(texts[i]) == std::string::npos) return scn::Fail("no \"%s\" in it", texts[i]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("no command");
  std::string cmd = argv[1];
  const char* arg = argc > 2 ? argv[2] : "";
  if (cmd == "prepare-settings") return PrepareSettings(argc, argv);
  if (cmd == "delete-settings")
    return DeleteFileA((ConfigFolder(arg) + "\\settings.cfg").c_str()) ? 0 : scn::Fail("not there");
  if (cmd == "expect-setting" && argc > 3) return ExpectSetting(arg, argv[3]);
  if (cmd == "expect-cfgdir") return ExpectCfgDir(arg);
  if (cmd == "set-cfgdir") return SetCfgDir(arg);
  if (cmd == "hold-settings") return HoldSettings(arg);
  if (cmd == "expect-held") return ExpectHeld(arg);
  if (cmd == "message-naming") return MessageNaming(argc - 2, argv + 2);
  if (cmd == "check-first-start") return CheckFirstStart();
  if (cmd == "expect-pixels") return ExpectPixels(std::atoi(arg));
  if (cmd == "expect-hooks") return ExpectHooks(arg);
  if (cmd == "await-pixels") return AwaitPixels(std::atoi(arg));
  if (cmd == "set-pixels") {
    int n = std::atoi(arg);
    return scn::EditSharedBlock([n](trv::SharedBlock* b) { b->nPixelsLeft = n; }) ? 0 : scn::Fail("no block");
  }
  if (cmd == "show-tab") return SendToControl(WM_COMMAND, trv::CMD_FROM_HOOK, std::atoi(arg));
  if (cmd == "hide") return SendToControl(WM_COMMAND, kHideButton, 0);
  if (cmd == "expect-shown") return ExpectShown(std::atoi(arg));
  if (cmd == "expect-hidden") return ExpectHidden();
  if (cmd == "expect-transfer") return ExpectTransfer(arg);
  if (cmd == "expect-no-control") return ExpectNoControl();
  if (cmd == "expect-no-block") return ReadBlock() ? scn::Fail("the block exists") : 0;
  if (cmd == "hold") return Hold();
  if (cmd == "release") return Release();
  if (cmd == "mark-block") return MarkBlock();
  if (cmd == "expect-marks") return ExpectMarks();
  if (cmd == "kill-control") return KillControl();
  if (cmd == "message") return Message(arg);
  if (cmd == "message-string") {
    HMODULE res = LoadLibraryExA("C:\\Trevalis\\TrvRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char text[1024] = "";
    if (!res || LoadStringA(res, std::atoi(arg), text, sizeof text) <= 0)
      return scn::Fail("no string %s in TrvRes.dll", arg);
    return Message(text);
  }
  return scn::Fail("unknown command %s", cmd.c_str());
}
