// Checks what the hook library makes of windows in other processes, from the
// outside: window properties and the slots in the shared block. Needs a
// running hook_harness, whose stop event it sets at the end, or with
// --trevix a running control program.
//   hook_check [--trevix] <suite>...    (Kinds, Notepad, Exceptions, Slots, Recent, Junk;
//                                        Quit with --trevix)
// Exit code 0 when every check held.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../wine/wtest.h"
#include "FileDialogIds.h"
#include "ScenarioLib.h"
#include "hook_common.h"

using trv::WindowSlot;

namespace {

// Set once in main before a suite runs, and mapped writable: what a test stores here is what other
// processes with the block mapped read. Since they write to it at their own pace, the tests poll
// its fields instead of reading them once.
trv::SharedBlock* g_block;
// Both folders end in a backslash, so file names are appended to them directly.
char g_folder[MAX_PATH];  // ours, where hook_fixture.exe lies
char g_temp[MAX_PATH];    // for copies of the fixture under other names

// A copy of the fixture program named `name` in the temporary folder.
std::string FixtureCopy(const char* name) {
  std::string exe = std::string(g_temp) + name;
  // FALSE lets the copy replace one left by an earlier run. The copies exist because the program's
  // file name alone can change how its windows are treated.
  if (!CopyFileA((std::string(g_folder) + "hook_fixture.exe").c_str(), exe.c_str(), FALSE))
    wtest::Fail(__FILE__, __LINE__, exe.c_str());
  return exe;
}

// Owns one started program for the length of a scope. Several fixtures in one test are ended in
// the reverse order of their declaration.
struct Fixture {
  scn::Process process;
  // `what` becomes the program's arguments; without `exe` the fixture program from our own folder
  // runs. The path is quoted because folders may contain spaces.
  explicit Fixture(const char* what, const char* exe = nullptr) {
    std::string cmd = std::string("\"") + (exe ? exe : std::string(g_folder) + "hook_fixture.exe") + "\" " + what;
    if (!scn::StartProcess(cmd, nullptr, &process)) wtest::Fail(__FILE__, __LINE__, cmd.c_str());
  }
  // Asks the message loops to end first, so that windows can be destroyed in the normal way, and
  // kills the process only when it is still there after 10 seconds. The handles are closed last
  // because the wait and the kill need them.
  ~Fixture() {
    CloseWindows();
    DWORD code;
    if (!scn::WaitProcess(process, 10000, &code)) scn::KillProcess(process);
    scn::CloseProcess(process);
  }
  HWND Window(const char* title, bool visibleOnly = true) const {
    scn::WindowQuery q;
    q.title = title;
    q.processId = process.id;
    q.visibleOnly = visibleOnly;
    return scn::WaitForTopWindow(q, hk::kWaitMs);
  }
  // Ends the program's message loops (modal ones too): closing two dozen
  // windows one by one takes Wine seconds each without a window manager.
  void CloseWindows() const { EnumWindows(QuitThreadOf, process.id); }
  // Posts one WM_QUIT for each top-level window, so a thread with three windows gets three. TRUE
  // keeps the enumeration going; FALSE would stop it at the first match and miss other threads.
  static BOOL CALLBACK QuitThreadOf(HWND hwnd, LPARAM pid) {
    DWORD owner = 0, thread = GetWindowThreadProcessId(hwnd, &owner);
    if (owner == static_cast<DWORD>(pid)) PostThreadMessageA(thread, WM_QUIT, 0, 0);
    return TRUE;
  }
};

// Reads the property afresh on each call, so the answer can change while a test waits. Callers
// check for null, since a window need not have a slot.
WindowSlot* SlotOf(HWND hwnd) { return trv::SlotAt(g_block, hk::PropertyOf(hwnd)); }

// Looks the slot up again on each turn, because the window may get its property only during the
// wait.
bool WaitActive(HWND hwnd) {
  return hk::WaitFor([&] {
    WindowSlot* s = SlotOf(hwnd);
    return s && s->active == 1;
  });
}

// The first visible "#32770" window of a process.
HWND WaitDialog(DWORD pid) {
  scn::WindowQuery q;
  q.className = "#32770";
  q.processId = pid;
  return scn::WaitForTopWindow(q, hk::kWaitMs);
}

// Compares all four places, so an unwanted extra button fails as well as a missing one: against
// {TOPMOST, ROLLUP, 0, 0}, a favorites button in place 2 is reported. Each wrong place gives its
// own message.
void CheckButtons(const char* what, const WindowSlot* s, const uint8_t* kinds) {
  for (int i = 0; i < 4; ++i) {
    if (s->btnKind[i] == kinds[i]) continue;
    char m[160];
    std::snprintf(m, sizeof m, "%s: button %d has kind %d, wanted %d", what, i, s->btnKind[i], kinds[i]);
    wtest::Fail(__FILE__, __LINE__, m);
  }
}

// The order counts, as the arrays are compared byte by byte with btnKind; 0 marks a place without
// a button.
const uint8_t kAllButtons[4] = {trv::BTN_TOPMOST, trv::BTN_ROLLUP, trv::BTN_FAVORITES, trv::BTN_RECENT};
const uint8_t kExplorerButtons[4] = {trv::BTN_TOPMOST, trv::BTN_ROLLUP, trv::BTN_FAVORITES, 0};
const uint8_t kPlainButtons[4] = {trv::BTN_TOPMOST, trv::BTN_ROLLUP, 0, 0};
const uint8_t kTopmostOnly[4] = {trv::BTN_TOPMOST, 0, 0, 0};

// An active slot of the wanted kind and navigation target.
void ExpectActive(const char* what, HWND hwnd, int16_t kind, uint32_t edit, const uint8_t* buttons) {
  char m[160];
  std::snprintf(m, sizeof m, "%s: active slot", what);
  // Stops here when the window is missing or never becomes active, because the checks below read
  // through the slot pointer.
  if (!hwnd || !WaitActive(hwnd)) return wtest::Fail(__FILE__, __LINE__, m);
  WindowSlot* s = SlotOf(hwnd);
  // `active` is set just before the first layout: give the layout its moment.
  hk::WaitFor([&] { return std::memcmp(s->btnKind, buttons, 4) == 0; }, 3000);
  // Composed before the comparison, so that a failure shows both the values found and those
  // wanted.
  std::snprintf(m, sizeof m, "%s: kind %d edit %x flags %x, wanted kind %d edit %x", what, s->iClass,
                s->hwndEdit, s->dwFlags, kind, edit);
  // The slot keeps handles as 32-bit numbers, so the window goes through HandleValue before it is
  // compared.
  if (s->iClass != kind || s->hwndEdit != edit || s->hwnd != hk::HandleValue(hwnd) ||
      s->dwProcessId != scn::ProcessOf(hwnd))
    wtest::Fail(__FILE__, __LINE__, m);
  // The layout wait above drops its result; if the buttons never came, this call names the places
  // that differ.
  CheckButtons(what, s, buttons);
}

// Waits for -1 and not just for the lack of a slot: 0 means that the window has not been examined
// yet, which would prove nothing. The message is composed before the wait, so it shows the
// property as it was at the start.
void ExpectNotHandled(const char* what, HWND hwnd) {
  char m[160];
  std::snprintf(m, sizeof m, "%s: property -1 (property %d)", what, hwnd ? hk::PropertyOf(hwnd) : 0);
  if (!hwnd || !hk::WaitFor([&] { return hk::PropertyOf(hwnd) == -1; })) wtest::Fail(__FILE__, __LINE__, m);
}

// GetDlgItem finds direct children only, so a nested control takes two calls, as for "fx:winrar":
// child 15 of the window, then child 16 of that.
HWND Edit(HWND w, int id) { return GetDlgItem(w, id); }

}  // namespace

WTEST(Kinds, ApplicationFileBoxesAndFolderWindows) {
  // One process shows all the windows of the table, so a single run covers every row.
  Fixture fx("kinds");
  struct Case {
    const char* title;
    int16_t kind;
    // Finds the control whose handle the slot must hold. It has to be looked up at run time since
    // handles differ from run to run; null means that hwndEdit must be 0.
    HWND (*edit)(HWND);
    const uint8_t* buttons;
  } cases[] = {
      {"fx:office97", trv::KIND_OFFICE97, [](HWND w) { return Edit(w, 39); }, kAllButtons},
      {"fx:office97alt", trv::KIND_OFFICE97, [](HWND w) { return Edit(w, 51); }, kAllButtons},
      {"fx:office2000", trv::KIND_OFFICE2000, [](HWND w) { return Edit(w, 48); }, kAllButtons},
      {"fx:officexp", trv::KIND_OFFICEXP, [](HWND w) { return Edit(w, 54); }, kAllButtons},
      {"fx:tfiledlg", trv::KIND_TFILEDLG,
       [](HWND w) { return Edit(FindWindowExA(w, nullptr, "TdxSavedComboBox", nullptr), 1001); }, kAllButtons},
      {"fx:cabinet", trv::KIND_EXPLORER, nullptr, kExplorerButtons},
      {"fx:explore", trv::KIND_EXPLORER, nullptr, kExplorerButtons},
      {"fx:dopus", trv::KIND_EXPLORER, nullptr, kExplorerButtons},
      {"fx:explorerplus", trv::KIND_EXPLORER, nullptr, kExplorerButtons},
      {"fx:notexplorer", trv::KIND_PLAIN, nullptr, kPlainButtons},
      {"fx:winrar", trv::KIND_WINRAR, [](HWND w) { return Edit(Edit(w, 15), 16); }, kExplorerButtons},
      {"fx:corel", trv::KIND_COREL,
       [](HWND w) { return FindWindowExA(FindWindowExA(w, nullptr, "#32770", nullptr), nullptr, "ComboBox", nullptr); },
       kAllButtons},
      {"fx:dlg5013", trv::KIND_DLG5013, [](HWND w) { return Edit(w, 5013); }, kAllButtons},
      {"fx:dlg13006", trv::KIND_FILEDLG, [](HWND w) { return Edit(w, 13006); }, kAllButtons},
      {"fx:plain", trv::KIND_PLAIN, nullptr, kPlainButtons},
  };
  for (const Case& c : cases) {
    HWND w = fx.Window(c.title);
    // 0 stands both for "no control wanted" and for "control not found"; the next line tells them
    // apart, or a fixture lacking its control would pass with an empty hwndEdit.
    uint32_t edit = c.edit && w ? hk::HandleValue(c.edit(w)) : 0;
    if (c.edit && !edit) wtest::Fail(__FILE__, __LINE__, c.title);
    ExpectActive(c.title, w, c.kind, edit, c.buttons);
  }
  HWND browse = fx.Window("fx:browse");
  // Here hwndEdit must be the fixed value 0x466 and not a window handle, which is why this window
  // is not a row of the table.
  ExpectActive("fx:browse", browse, trv::KIND_FILEDLG, 0x466, kAllButtons);
  if (WindowSlot* s = SlotOf(browse)) WCHECK_EQ(s->dwFlags, trv::SF_BROWSE);

  for (const char* title : {"fx:photoshop", "fx:tool", "fx:nosysmenu"}) ExpectNotHandled(title, fx.Window(title));
  HWND parent = fx.Window("fx:parent");
  ExpectActive("fx:parent", parent, trv::KIND_PLAIN, 0, kPlainButtons);
  // The search for top-level windows cannot find a child, so it is looked up through its parent.
  // The parent has a slot, yet the child must still end at -1.
  ExpectNotHandled("fx:child", FindWindowExA(parent, nullptr, nullptr, "fx:child"));
}

WTEST(Kinds, MessageBoxIsAPlainWindow) {
  Fixture fx("msgbox");
  ExpectActive("fx:msgbox", fx.Window("fx:msgbox"), trv::KIND_PLAIN, 0, kPlainButtons);
}

WTEST(Kinds, BrowseForFolderDialog) {
  Fixture fx("browse");
  // Found by class and process, as the test does not set this dialog's title.
  HWND dlg = WaitDialog(fx.process.id);
  ExpectActive("browse for folder", dlg, trv::KIND_FILEDLG, 0x466, kAllButtons);
  // Compared for equality, so any further flag in the slot fails too.
  if (WindowSlot* s = SlotOf(dlg)) WCHECK_EQ(s->dwFlags, trv::SF_BROWSE);
}

WTEST(Kinds, DialogInsideWinrarIsNeverCorel) {
  // The same window passes as KIND_COREL in the table test; only the program's name differs here,
  // and that must make it a plain window with no edit control.
  Fixture fx("corel", FixtureCopy("winrar.exe").c_str());
  ExpectActive("corel box in winrar.exe", fx.Window("fx:corel"), trv::KIND_PLAIN, 0, kPlainButtons);
}

WTEST(Notepad, OpenDialogGetsAFileDialogSlot) {
  // The empty argument starts notepad without a document, and the bare name leaves finding it to
  // the system.
  Fixture notepad("", "notepad.exe");
  scn::WindowQuery q;
  q.className = "Notepad";
  q.processId = notepad.process.id;
  HWND main = scn::WaitForTopWindow(q, hk::kWaitMs);
  WCHECK(main != nullptr);
  // Posted and not sent: the command brings up a modal dialog, and a sent message would not return
  // until that dialog had closed.
  PostMessageA(main, WM_COMMAND, 0x101, 0);
  HWND dlg = WaitDialog(notepad.process.id);
  HWND name = GetDlgItem(dlg, trv::filedlg::kNameCombo);
  ExpectActive("notepad's Open dialog", dlg, trv::KIND_FILEDLG, hk::HandleValue(name), kAllButtons);
  WindowSlot* s = SlotOf(dlg);
  if (!s) return;
  WCHECK_EQ(s->hwndEdit2, 0u);
  RECT r;
  GetWindowRect(dlg, &r);
  // Button rectangles count from the window's top left corner, so `right` is held against the
  // window's width and not its screen position. The limit of 40 keeps the buttons in the strip
  // along the top edge.
  for (int i = 0; i < 4; ++i) {
    const trv::Rect32& b = s->rcButton[i];
    WCHECK(b.left > 0 && b.left < b.right && b.right < r.right - r.left);
    WCHECK(b.top > 0 && b.top < b.bottom && b.bottom < 40);
  }
  // The number has to be kept now, since the property can no longer be read once the window is
  // gone.
  int n = hk::PropertyOf(dlg);
  SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  WCHECK(scn::WaitForWindowGone(dlg, hk::kWaitMs));
  WCHECK(hk::WaitFor([&] { return trv::SlotAt(g_block, n)->hwnd == 0; }));  // freed on WM_DESTROY
}

WTEST(Exceptions, ExcludeDropPartialAndUpperCase) {
  // Each entry is a two-character code, a blank and a program name. The checks below expect 01 to
  // give KIND_EXCLUDED, 22 to give KIND_NONE, and 30 to restrict file dialogs while leaving the
  // browse dialog whole.
  const char* entries[] = {"01 fxexcl.exe", "22 fxdrop.exe", "30 fxpart.exe", "01 FXUPPER.EXE"};
  // The list must be complete before the fixtures start, because their windows are judged by it as
  // they appear.
  for (int i = 0; i < 4; ++i) std::strcpy(g_block->exceptions[i], entries[i]);
  g_block->nExceptions = 4;

  Fixture excluded("plain", FixtureCopy("fxexcl.exe").c_str());
  Fixture dropped("plain", FixtureCopy("fxdrop.exe").c_str());
  std::string part = FixtureCopy("fxpart.exe");
  // Two runs of one program show that the same entry acts differently by dialog: "open" keeps only
  // the topmost button and gets three flags, "browse" keeps all four buttons.
  Fixture partOpen("open", part.c_str());
  Fixture partBrowse("browse", part.c_str());
  Fixture upper("plain", FixtureCopy("fxupper.exe").c_str());

  HWND w = excluded.Window("fx:plain");
  // An excluded window does get a slot, unlike one with property -1; its kind is what marks it.
  WCHECK(hk::WaitFor([&] { return SlotOf(w) && SlotOf(w)->iClass == trv::KIND_EXCLUDED; }));
  w = dropped.Window("fx:plain");
  WCHECK(hk::WaitFor([&] { return SlotOf(w) && SlotOf(w)->iClass == trv::KIND_NONE; }));

  HWND open = WaitDialog(partOpen.process.id);
  HWND name = GetDlgItem(open, trv::filedlg::kNameCombo);
  ExpectActive("file dialog with flags 30", open, trv::KIND_FILEDLG, hk::HandleValue(name), kTopmostOnly);
  if (WindowSlot* s = SlotOf(open))
    WCHECK_EQ(s->dwFlags, trv::SF_NO_FAVREC | trv::SF_NO_ROLLUP | trv::SF_NO_RESIZE);
  HWND browse = WaitDialog(partBrowse.process.id);
  ExpectActive("browse dialog with flags 30", browse, trv::KIND_FILEDLG, 0x466, kAllButtons);
  if (WindowSlot* s = SlotOf(browse)) WCHECK_EQ(s->dwFlags, trv::SF_BROWSE);

  // The entry reads FXUPPER.EXE and the file is fxupper.exe. The window must come out as an
  // ordinary one with no flags, so the entry is expected not to match.
  w = upper.Window("fx:plain");
  ExpectActive("upper-case entry", w, trv::KIND_PLAIN, 0, kPlainButtons);
  if (WindowSlot* s = SlotOf(w)) WCHECK_EQ(s->dwFlags, 0u);

  // Excluded and dropped windows never become active.
  for (Fixture* f : {&excluded, &dropped}) {
    WindowSlot* s = SlotOf(f->Window("fx:plain"));
    // Checked at the end, when the other fixtures' windows have had their time, so that a late
    // activation would show. Four zero bytes mean that no button was laid out.
    WCHECK(s && s->active == 0 && std::memcmp(s->btnKind, "\0\0\0\0", 4) == 0);
  }
  // The block outlives this test, and the entries would otherwise still apply to later suites.
  g_block->nExceptions = 0;
}

namespace {

// A slot counts as taken when it holds 1, which is accepted without asking IsWindow, or the handle
// of a window that still exists. A handle left by a dead process fails IsWindow, so its slot
// counts as free.
bool IsLive(const WindowSlot& s) { return s.hwnd == 1 || (s.hwnd && IsWindow((HWND)(UINT_PTR)s.hwnd)); }

int LiveSlots() {
  int n = 0;
  for (const WindowSlot& s : g_block->slots) n += IsLive(s);
  return n;
}

// The control window answers WM_APP with the number of the window it opens; an answer of 7 means
// the title "fx:many:7". Returns once the property is no longer 0, so the caller can tell a slot
// number from -1.
HWND OpenManyWindow(HWND control) {
  char title[32];
  std::snprintf(title, sizeof title, "fx:many:%d", static_cast<int>(SendMessageA(control, WM_APP, 0, 0)));
  scn::WindowQuery q;
  q.title = title;
  q.processId = scn::ProcessOf(control);
  HWND w = scn::WaitForTopWindow(q, hk::kWaitMs);
  if (!w || !hk::WaitFor([&] { return hk::PropertyOf(w) != 0; })) wtest::Fail(__FILE__, __LINE__, title);
  return w;
}

}  // namespace

WTEST(Slots, FullTableStaleSlotsAndReuse) {
  // A process killed with a window in a slot leaves that slot behind.
  int stale = 0;
  {
    // The inner scope ends this fixture before the free slots are counted below.
    Fixture killed("plain");
    HWND w = killed.Window("fx:plain");
    WCHECK(w && WaitActive(w));
    stale = hk::PropertyOf(w);
    // A killed process never handles WM_DESTROY, the message on which a slot is freed, so the slot
    // keeps its handle.
    scn::KillProcess(killed.process);
    WCHECK(scn::WaitForWindowGone(w, hk::kWaitMs));
  }
  WindowSlot* left = trv::SlotAt(g_block, stale);
  WCHECK(left && left->hwnd != 0);

  Fixture fx("many");
  HWND control = fx.Window("fx:many", false);
  WCHECK(control != nullptr);
  // Counted only when the control window is up, so that what the new fixture itself occupies is
  // included. The stale slot is among the free ones: with 3 live slots, kSlotCount - 3 more
  // windows must fit.
  int free = trv::kSlotCount - LiveSlots();
  scn::Log("  %d slots free, slot %d left by the killed process", free, stale);
  HWND first = nullptr, last = nullptr;
  bool tookStale = false;
  for (int i = 0; i < free; ++i) {
    last = OpenManyWindow(control);
    if (!first) first = last;
    WCHECK(hk::PropertyOf(last) > 0);
    // Any of the windows may be the one that gets the stale slot, so the hits are gathered over
    // the whole loop.
    tookStale |= hk::PropertyOf(last) == stale;
  }
  WCHECK(tookStale);
  // One window more than there are slots must be marked -1 and not left at 0.
  HWND over = OpenManyWindow(control);
  WCHECK_EQ(hk::PropertyOf(over), -1);

  int freed = hk::PropertyOf(first);
  PostMessageA(first, WM_CLOSE, 0, 0);
  WCHECK(hk::WaitFor([&] { return trv::SlotAt(g_block, freed)->hwnd == 0; }));
  // With the table otherwise full, the slot just freed is the only one the next window can get, so
  // the number must be the same.
  WCHECK_EQ(hk::PropertyOf(OpenManyWindow(control)), freed);
  WCHECK_EQ(hk::PropertyOf(over), -1);  // never looked at again
}

// Closing a window records its folder under mutex M (two windows closing at
// once in two processes would interleave their moves of the list), waited
// for as every wait on M: held elsewhere for good, the list stays as it is;
// free, the folder comes in.
WTEST(Recent, RecordingTakesMutexM) {
  g_block->nMaxRecent = 8;
  // Starting from an empty list lets the checks below use exact counts.
  g_block->nRecent = 0;
  char cwd[MAX_PATH];  // the fixture runs where we run
  GetCurrentDirectoryA(sizeof cwd, cwd);
  // Gives the folder exactly one trailing backslash: "C:\" stays as it is, "C:\x" becomes "C:\x\".
  std::string folder = std::string(cwd) + (cwd[std::strlen(cwd) - 1] == '\\' ? "" : "\\");
  // Opens the mutex if it already exists, so that we compete for the same one as the library.
  HANDLE m = CreateMutexA(nullptr, FALSE, trv::kMutexSlots);
  for (bool held : {true, false}) {
    Fixture fx("plain");
    HWND w = fx.Window("fx:plain");
    WCHECK(w && WaitActive(w));
    // M must be ours before the close is posted, or the folder could be recorded first.
    if (held) WCHECK(m && WaitForSingleObject(m, 5000) == WAIT_OBJECT_0);
    PostMessageA(w, WM_CLOSE, 0, 0);
    WCHECK(scn::WaitForWindowGone(w, hk::kWaitMs));
    if (held) {
      // Read while M is still held; after the release, an entry could come in properly and spoil
      // the check.
      WCHECK_EQ(g_block->nRecent, 0);
      ReleaseMutex(m);
    } else {
      // Polled, because the window being gone does not by itself show that the entry has been
      // written.
      WCHECK(hk::WaitFor([&] { return g_block->nRecent == 1; }, 5000));
      WCHECK(folder == g_block->recentDirs[0]);
    }
  }
  CloseHandle(m);
}

namespace {

std::string FolderAfterNavMagic(HWND dlg, const char* transfer, size_t size) {
  // Clearing the field first gives shorter names their terminator even when `size` leaves it out.
  // A text as long as the field overwrites all the zeros and so arrives without one.
  std::memset(g_block->szTransfer, 0, sizeof g_block->szTransfer);
  std::memcpy(g_block->szTransfer, transfer, size);
  DWORD_PTR result;
  // Sent, so the dialog has dealt with the request before its folder is read; the timeout keeps a
  // hung dialog from blocking the test. The request is a WM_NULL with the magic number in both
  // parameters.
  SendMessageTimeoutA(dlg, WM_NULL, trv::NAV_MAGIC, trv::NAV_MAGIC, SMTO_ABORTIFHUNG, 10000, &result);
  std::string folder;
  scn::GetDialogFolder(dlg, &folder);
  return folder;
}

}  // namespace

WTEST(Notepad, NavMagicGoesOnlyToAnExistingFolder) {
  Fixture notepad("", "notepad.exe");
  scn::WindowQuery q;
  q.className = "Notepad";
  q.processId = notepad.process.id;
  HWND main = scn::WaitForTopWindow(q, hk::kWaitMs);
  PostMessageA(main, WM_COMMAND, 0x101, 0);
  HWND dlg = WaitDialog(notepad.process.id);
  WCHECK(dlg && WaitActive(dlg));
  std::string start;
  WCHECK(scn::GetDialogFolder(dlg, &start));
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  // If the dialog already stood in the Windows folder, the accepted case at the end would prove
  // nothing.
  WCHECK(lstrcmpiA(start.c_str(), windows) != 0);

  std::string longJunk(trv::kTransferSize, 'A');
  struct { const char* what; std::string transfer; } refused[] = {
      {"a file", std::string(windows) + "\\win.ini"},
      {"a relative name", "windows"},
      {"no such folder", "C:\\no such folder"},
      {"no terminator in the field", longJunk},
  };
  for (auto& r : refused) {
    std::string now = FolderAfterNavMagic(dlg, r.transfer.c_str(), r.transfer.size());
    // Always held against the first folder, as each refusal must leave the dialog where it was.
    // Case is ignored because the same folder may be spelled differently.
    if (lstrcmpiA(now.c_str(), start.c_str()) != 0) wtest::Fail(__FILE__, __LINE__, r.what);
  }
  // The + 1 copies the terminator along with the name.
  std::string now = FolderAfterNavMagic(dlg, windows, std::strlen(windows) + 1);
  WCHECK(lstrcmpiA(now.c_str(), windows) == 0);
  SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  PostMessageA(main, WM_CLOSE, 0, 0);
}

namespace {

// A xorshift generator. The state must not be 0, since 0 yields only 0; a fixed seed repeats the
// same sequence of numbers.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// Random bytes over the whole block, or all bytes 0xff with the largest
// exceptions count; every third round the slots are made to look like
// notepad's own (its window handles and process id, active), so that the
// library takes the junk in them for its own state.
void FillJunk(Random& r, int round, HWND dlg, HWND main) {
  auto* bytes = reinterpret_cast<uint8_t*>(g_block);
  if (round % 3 == 2) {
    std::memset(bytes, 0xff, trv::kBlockSize);
    g_block->nExceptions = 0x7fffffff;
  } else {
    for (uint32_t i = 0; i < trv::kBlockSize; ++i) bytes[i] = static_cast<uint8_t>(r.Next());
  }
  // Rounds 1, 4, 7 and 10 go on to the disguise, laid over the random bytes already written; the
  // other rounds keep their pattern as it is.
  if (round % 3 != 1) return;
  HWND own[] = {dlg, main, GetDlgItem(dlg, trv::filedlg::kNameCombo), GetParent(dlg)};
  for (WindowSlot& s : g_block->slots) {
    s.hwnd = hk::HandleValue(own[r.Next() % 4]);
    s.dwProcessId = scn::ProcessOf(dlg);
    s.active = 1;
    // Gives kinds from -1 to 14: a remainder of 0 becomes -1, and 15 becomes 14.
    s.iClass = static_cast<int16_t>(r.Next() % 16) - 1;
  }
}

// Messages that reach every path of the library in notepad's process.
void Poke(Random& r, HWND dlg, HWND main) {
  DWORD_PTR result;
  const UINT sent[] = {WM_NCPAINT, WM_NCACTIVATE, WM_ACTIVATE, WM_SETICON, WM_SIZING, WM_COMMAND};
  // The replies are ignored here and in the calls below; the caller judges afterwards by whether
  // the windows still answer. The wParam is 0 or 1 at random.
  for (UINT m : sent) SendMessageTimeoutA(dlg, m, r.Next() & 1, 0, SMTO_ABORTIFHUNG, 2000, &result);
  SendMessageTimeoutA(dlg, WM_SIZE, SIZE_MAXIMIZED, 0, SMTO_ABORTIFHUNG, 2000, &result);
  SendMessageTimeoutA(dlg, WM_NULL, trv::NAV_MAGIC, trv::NAV_MAGIC, SMTO_ABORTIFHUNG, 2000, &result);
  SendMessageTimeoutA(dlg, WM_NULL, trv::UNROLL_MAGIC, trv::UNROLL_MAGIC, SMTO_ABORTIFHUNG, 2000, &result);
  RedrawWindow(dlg, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  RECT rc;
  GetWindowRect(dlg, &rc);
  // A move by one pixel is enough to make the window go through its position messages.
  SetWindowPos(dlg, nullptr, rc.left + 1, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < 8; ++i) {
    // Screen points across the whole width and 4 to 23 pixels below the top edge, where the
    // caption buttons lie.
    int x = rc.left + static_cast<int>(r.Next() % (rc.right - rc.left)), y = rc.top + 4 + static_cast<int>(r.Next() % 20);
    LPARAM pt = MAKELPARAM(x, y);
    // Posted, so that a box or modal loop started by one click does not hold us up before the rest
    // are queued.
    for (UINT m : {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) PostMessageA(dlg, m, HTCAPTION, pt);
  }
  // Both commands are queued and may run only after Poke has returned. 0xD220 is the one the Quit
  // test uses to roll a window up.
  PostMessageA(dlg, WM_SYSCOMMAND, 0xD210, 0);
  PostMessageA(dlg, WM_SYSCOMMAND, 0xD220, 0);
  SendMessageTimeoutA(main, WM_NCPAINT, 1, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

// Our button's "Velmar" message box may come up for a junk button kind.
void CloseMessageBoxes(DWORD pid) {
  scn::WindowQuery q;
  q.title = "Velmar";
  q.processId = pid;
  // Goes on until no box is left, since several clicks may each have raised one. It gives up on a
  // box that stays, which would otherwise be found again forever.
  while (HWND box = scn::FindTopWindow(q)) {
    SendMessageTimeoutA(box, WM_COMMAND, IDOK, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    if (!scn::WaitForWindowGone(box, 5000)) break;
  }
}

// A new fixture process whose windows are examined on the junk and which
// then ends as it should.
void ExamineNewWindowsOnJunk() {
  Fixture fx("kinds");
  HWND w = fx.Window("fx:office97");
  // Junk may lead to a slot or to -1, so all that is asked is that the window was examined.
  WCHECK(w && hk::WaitFor([&] { return hk::PropertyOf(w) != 0; }));
  fx.CloseWindows();
  // Starts as 1 so that a wait that fails without setting it cannot pass for a clean exit.
  DWORD code = 1;
  WCHECK(scn::WaitProcess(fx.process, hk::kWaitMs, &code));
  WCHECK_EQ(code, 0u);
}

// WM_NULL asks for no action, so a reply shows only that the window's thread still handles
// messages. A hung or vanished window gives false.
bool Answers(HWND hwnd) {
  DWORD_PTR result;
  return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

}  // namespace

WTEST(Junk, NotepadKeepsWorkingOnARandomBlock) {
  Fixture notepad("", "notepad.exe");
  // Stays up through all rounds, so that processes hooked before the junk came are tested as well
  // as new ones.
  Fixture fixtures("kinds");
  scn::WindowQuery q;
  q.className = "Notepad";
  q.processId = notepad.process.id;
  HWND main = scn::WaitForTopWindow(q, hk::kWaitMs);
  PostMessageA(main, WM_COMMAND, 0x101, 0);
  HWND dlg = WaitDialog(notepad.process.id);
  WCHECK(dlg && WaitActive(dlg));
  WCHECK(fixtures.Window("fx:plain") != nullptr);

  Random r{0x2545F491};
  // Twelve rounds give each of the three patterns four turns.
  for (int round = 0; round < 12; ++round) {
    FillJunk(r, round, dlg, main);
    Poke(r, dlg, main);
    if (round % 3 != 1) ExamineNewWindowsOnJunk();
    CloseMessageBoxes(notepad.process.id);
    WCHECK(Answers(dlg) && Answers(main));
    // A wait of 0 ms that times out means that the process is still running, so WAIT_TIMEOUT is
    // the good result.
    WCHECK(WaitForSingleObject(notepad.process.handle, 0) == WAIT_TIMEOUT);
    WCHECK(WaitForSingleObject(fixtures.process.handle, 0) == WAIT_TIMEOUT);
  }
  hk::FillTestSettings(g_block);  // a sane block again, busyCount 0 for the release
  CloseMessageBoxes(notepad.process.id);
  SendMessageTimeoutA(dlg, WM_COMMAND, IDCANCEL, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  WCHECK(scn::WaitForWindowGone(dlg, hk::kWaitMs));
  WCHECK(Answers(main));
  PostMessageA(main, WM_CLOSE, 0, 0);
  DWORD code = 1;
  WCHECK(scn::WaitProcess(notepad.process, hk::kWaitMs, &code));
  WCHECK_EQ(code, 0u);
}

// A button kind the library does not know, pressed and released with the
// cursor on it: nothing happens (no box in the host).
WTEST(Junk, UnknownButtonKindDoesNothing) {
  Fixture fx("plain");
  HWND w = fx.Window("fx:plain");
  WCHECK(w && WaitActive(w));
  WindowSlot* s = SlotOf(w);
  if (!s) return;
  for (uint8_t kind : {uint8_t(5), uint8_t(200)}) {
    // Written over the kind that the layout stored, while the button's rectangle stays valid for
    // aiming.
    s->btnKind[0] = kind;
    s->nPressed = 0;
    RECT r;
    GetWindowRect(w, &r);
    const trv::Rect32& b = s->rcButton[0];
    // The rectangle counts from the window's corner: with the window at 100 and a button from 10
    // to 30, the cursor goes to 120.
    POINT at = {r.left + (b.left + b.right) / 2, r.top + (b.top + b.bottom) / 2};
    SetCursorPos(at.x, at.y);
    PostMessageA(w, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(b.left, b.top));
    scn::WindowQuery q;
    q.processId = fx.process.id;
    q.title = "Velmar";
    // A passing run waits out the full 1.5 seconds for each kind, as only the time limit can show
    // that no box comes.
    HWND box = scn::WaitForTopWindow(q, 1500);
    // Closes the box before the failure is noted, so that it does not linger into the next kind or
    // the fixture's end.
    if (box) SendMessageTimeoutA(box, WM_COMMAND, IDOK, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    WCHECK(box == nullptr);
    WCHECK(Answers(w));
  }
}

// The block of a running control program once its hooks are in (it writes
// its window into the block after installing them).
trv::SharedBlock* WaitForControlProgram() {
  trv::SharedBlock* b = nullptr;
  hk::WaitFor([&] {
    // Keeps the first view it gets, so that further turns of the wait do not map the block again.
    if (!b) b = hk::OpenBlock();
    return b && b->hwndControl && IsWindow((HWND)(UINT_PTR)b->hwndControl);
  });
  return b && b->hwndControl ? b : nullptr;
}

// GetWindowRgn copies into a region that must already exist, hence the empty one made for the
// call. It returns ERROR for a window that has no region.
bool HasRegion(HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(hwnd, rgn);
  DeleteObject(rgn);
  return kind != ERROR;
}

// With --trevix: the control program, told to quit, unrolls the windows
// rolled up in other processes before it takes the hooks away (the library
// stays loaded in those processes, and it leaves them under the loader lock).
WTEST(Quit, RolledUpWindowsAreUnrolledFirst) {
  Fixture fx("plain");
  HWND w = fx.Window("fx:plain");
  WCHECK(w && WaitActive(w));
  PostMessageA(w, WM_SYSCOMMAND, 0xD220, 0);
  // Waits for both the stored height and the region; without a region in place first, its absence
  // after the quit would prove nothing.
  WCHECK(hk::WaitFor([&] { return SlotOf(w) && SlotOf(w)->nRolledHeight != 0 && HasRegion(w); }));

  char cwd[MAX_PATH];  // the program folder, where the script runs us
  GetCurrentDirectoryA(sizeof cwd, cwd);
  scn::Process quit;
  // A second run of the program carries the request to the running one.
  WCHECK(scn::StartProcess(std::string("\"") + cwd + "\\Trevix.exe\" -quit", nullptr, &quit));
  DWORD code = 1;
  WCHECK(scn::WaitProcess(quit, hk::kWaitMs, &code));
  scn::CloseProcess(quit);
  // Polled after that second run has ended, since its exit does not show that the window has been
  // restored.
  WCHECK(hk::WaitFor([&] { return !HasRegion(w); }, 10000));
  WCHECK(Answers(w));
}

int main(int argc, char** argv) {
  // Used as a number below: true shifts the first suite name from argument 1 to 2 and raises the
  // least argument count to 3.
  bool trevix = argc > 1 && std::strcmp(argv[1], "--trevix") == 0;
  if (argc < 2 + trevix) return scn::Fail("usage: hook_check [--trevix] <suite>...");
  hk::ProgramFolder(g_folder);
  GetTempPathA(sizeof g_temp, g_temp);
  if (trevix) {
    g_block = WaitForControlProgram();
    if (!g_block) return scn::Fail("hook_check: no control program with its hooks");
  } else {
    // Creates the event or opens the harness's own, so either program may start first. Being
    // manual-reset, it stays set for whoever waits later.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, hk::kReadyEvent);
    if (!ready || WaitForSingleObject(ready, hk::kWaitMs) != WAIT_OBJECT_0)
      return scn::Fail("hook_check: the harness did not get ready");
    g_block = hk::OpenBlock();
    if (!g_block) return scn::Fail("hook_check: no shared block");
  }
  int rc = 0;
  // The dot closes the suite name: "Junk" is passed on as "Junk.". The results are OR-ed, so a
  // failed suite does not stop the next and still shows in the exit code.
  for (int i = 1 + trevix; i < argc; ++i) rc |= wtest::RunAll((std::string(argv[i]) + ".").c_str());
  // Set after the last suite, because the tests need the harness until then. A control program
  // started by others is left alone.
  if (!trevix) SetEvent(CreateEventA(nullptr, TRUE, FALSE, hk::kStopEvent));
  return rc;
}
