// Checks what the hook library makes of windows in other processes, from the
// outside: window properties and the slots in the shared block. Needs a
// running hook_harness; sets its stop event at the end.
//   hook_check <suite>...    (Kinds, Notepad, Exceptions, Slots)
// Exit code 0 when every check held.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../wine/wtest.h"
#include "ScenarioLib.h"
#include "hook_common.h"

using trv::WindowSlot;

namespace {

trv::SharedBlock* g_block;
char g_folder[MAX_PATH];

struct Fixture {
  scn::Process process;
  explicit Fixture(const char* what, const char* exe = nullptr) {
    std::string cmd = std::string("\"") + (exe ? exe : std::string(g_folder) + "hook_fixture.exe") + "\" " + what;
    if (!scn::StartProcess(cmd, nullptr, &process)) wtest::Fail(__FILE__, __LINE__, cmd.c_str());
  }
  ~Fixture() {
    CloseWindows();
    DWORD code;
    if (!scn::WaitProcess(process, 10000, &code)) scn::KillProcess(process);
    scn::CloseProcess(process);
  }
  HWND Window(const char* title) const {
    scn::WindowQuery q;
    q.title = title;
    q.processId = process.id;
    return scn::WaitForTopWindow(q, hk::kWaitMs);
  }
  void CloseWindows() const { EnumWindows(CloseIfOf, process.id); }
  static BOOL CALLBACK CloseIfOf(HWND hwnd, LPARAM pid) {
    if (scn::ProcessOf(hwnd) == static_cast<DWORD>(pid)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
  }
};

WindowSlot* SlotOf(HWND hwnd) { return trv::SlotAt(g_block, hk::PropertyOf(hwnd)); }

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

void CheckButtons(const char* what, const WindowSlot* s, const uint8_t* kinds) {
  for (int i = 0; i < 4; ++i) {
    if (s->btnKind[i] == kinds[i]) continue;
    char m[160];
    std::snprintf(m, sizeof m, "%s: button %d has kind %d, wanted %d", what, i, s->btnKind[i], kinds[i]);
    wtest::Fail(__FILE__, __LINE__, m);
  }
}

const uint8_t kAllButtons[4] = {trv::BTN_TOPMOST, trv::BTN_ROLLUP, trv::BTN_FAVORITES, trv::BTN_RECENT};
const uint8_t kExplorerButtons[4] = {trv::BTN_TOPMOST, trv::BTN_ROLLUP, trv::BTN_FAVORITES, 0};
const uint8_t kPlainButtons[4] = {trv::BTN_TOPMOST, trv::BTN_ROLLUP, 0, 0};
const uint8_t kTopmostOnly[4] = {trv::BTN_TOPMOST, 0, 0, 0};

// An active slot of the wanted kind and navigation target.
void ExpectActive(const char* what, HWND hwnd, int16_t kind, uint32_t edit, const uint8_t* buttons) {
  char m[160];
  std::snprintf(m, sizeof m, "%s: active slot", what);
  if (!hwnd || !WaitActive(hwnd)) return wtest::Fail(__FILE__, __LINE__, m);
  WindowSlot* s = SlotOf(hwnd);
  // `active` is set just before the first layout: give the layout its moment.
  hk::WaitFor([&] { return std::memcmp(s->btnKind, buttons, 4) == 0; }, 3000);
  std::snprintf(m, sizeof m, "%s: kind %d edit %x flags %x, wanted kind %d edit %x", what, s->iClass,
                s->hwndEdit, s->dwFlags, kind, edit);
  if (s->iClass != kind || s->hwndEdit != edit || s->hwnd != hk::HandleValue(hwnd) ||
      s->dwProcessId != scn::ProcessOf(hwnd))
    wtest::Fail(__FILE__, __LINE__, m);
  CheckButtons(what, s, buttons);
}

void ExpectNotHandled(const char* what, HWND hwnd) {
  char m[160];
  std::snprintf(m, sizeof m, "%s: property -1 (property %d)", what, hwnd ? hk::PropertyOf(hwnd) : 0);
  if (!hwnd || !hk::WaitFor([&] { return hk::PropertyOf(hwnd) == -1; })) wtest::Fail(__FILE__, __LINE__, m);
}

HWND Edit(HWND w, int id) { return GetDlgItem(w, id); }

}  // namespace

WTEST(Kinds, ApplicationFileBoxesAndFolderWindows) {
  Fixture fx("kinds");
  struct Case {
    const char* title;
    int16_t kind;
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
    uint32_t edit = c.edit && w ? hk::HandleValue(c.edit(w)) : 0;
    if (c.edit && !edit) wtest::Fail(__FILE__, __LINE__, c.title);
    ExpectActive(c.title, w, c.kind, edit, c.buttons);
  }
  HWND browse = fx.Window("fx:browse");
  ExpectActive("fx:browse", browse, trv::KIND_FILEDLG, 0x466, kAllButtons);
  if (WindowSlot* s = SlotOf(browse)) WCHECK_EQ(s->dwFlags, trv::SF_BROWSE);

  for (const char* title : {"fx:photoshop", "fx:tool", "fx:nosysmenu"}) ExpectNotHandled(title, fx.Window(title));
  HWND parent = fx.Window("fx:parent");
  ExpectActive("fx:parent", parent, trv::KIND_PLAIN, 0, kPlainButtons);
  ExpectNotHandled("fx:child", FindWindowExA(parent, nullptr, nullptr, "fx:child"));
}

WTEST(Kinds, MessageBoxIsAPlainWindow) {
  Fixture fx("msgbox");
  ExpectActive("fx:msgbox", fx.Window("fx:msgbox"), trv::KIND_PLAIN, 0, kPlainButtons);
}

WTEST(Kinds, BrowseForFolderDialog) {
  Fixture fx("browse");
  HWND dlg = WaitDialog(fx.process.id);
  ExpectActive("browse for folder", dlg, trv::KIND_FILEDLG, 0x466, kAllButtons);
  if (WindowSlot* s = SlotOf(dlg)) WCHECK_EQ(s->dwFlags, trv::SF_BROWSE);
}

WTEST(Kinds, DialogInsideWinrarIsNeverCorel) {
  char exe[MAX_PATH];
  std::snprintf(exe, sizeof exe, "%swinrar.exe", g_folder);
  WCHECK(CopyFileA((std::string(g_folder) + "hook_fixture.exe").c_str(), exe, FALSE));
  {
    Fixture fx("corel", exe);
    ExpectActive("corel box in winrar.exe", fx.Window("fx:corel"), trv::KIND_PLAIN, 0, kPlainButtons);
  }
  DeleteFileA(exe);
}

WTEST(Notepad, OpenDialogGetsAFileDialogSlot) {
  Fixture notepad("", "notepad.exe");
  scn::WindowQuery q;
  q.className = "Notepad";
  q.processId = notepad.process.id;
  HWND main = scn::WaitForTopWindow(q, hk::kWaitMs);
  WCHECK(main != nullptr);
  PostMessageA(main, WM_COMMAND, 0x101, 0);
  HWND dlg = WaitDialog(notepad.process.id);
  ExpectActive("notepad's Open dialog", dlg, trv::KIND_FILEDLG, hk::HandleValue(GetDlgItem(dlg, 1148)), kAllButtons);
  WindowSlot* s = SlotOf(dlg);
  if (!s) return;
  WCHECK_EQ(s->hwndEdit2, 0u);
  RECT r;
  GetWindowRect(dlg, &r);
  for (int i = 0; i < 4; ++i) {
    const trv::Rect32& b = s->rcButton[i];
    WCHECK(b.left > 0 && b.left < b.right && b.right < r.right - r.left);
    WCHECK(b.top > 0 && b.top < b.bottom && b.bottom < 40);
  }
  int n = hk::PropertyOf(dlg);
  SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  WCHECK(scn::WaitForWindowGone(dlg, hk::kWaitMs));
  WCHECK(hk::WaitFor([&] { return trv::SlotAt(g_block, n)->hwnd == 0; }));  // freed on WM_DESTROY
}

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("usage: hook_check <suite>");
  hk::ProgramFolder(g_folder);
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, hk::kReadyEvent);
  if (!ready || WaitForSingleObject(ready, hk::kWaitMs) != WAIT_OBJECT_0)
    return scn::Fail("hook_check: the harness did not get ready");
  g_block = hk::OpenBlock();
  if (!g_block) return scn::Fail("hook_check: no shared block");
  int rc = 0;
  for (int i = 1; i < argc; ++i) rc |= wtest::RunAll((std::string(argv[i]) + ".").c_str());
  SetEvent(CreateEventA(nullptr, TRUE, FALSE, hk::kStopEvent));
  return rc;
}
