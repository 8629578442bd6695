// Folder names in the user's language next to a running Trevix: a file
// dialog sent to a folder typed in Unicode (one the ANSI code page may not
// hold), the refusal Trevix shows for a favourite whose name the code page
// lost, and the recent list in the shared block.
//   scn_names browse-w HWND FOLDER     types FOLDER (taken in Unicode from the command
//                                      line) into the dialog's name box and presses OK
//   scn_names expect-refusal           Trevix shows its refusal; it is answered with OK
//   scn_names expect-recent [DIR...]   the recent list is exactly DIR... (most recent first)
// Exit code 0 when the step did what it should.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "NotepadDialog.h"
#include "ScenarioLib.h"
#include "hook_common.h"
#include "resource_ids.h"

namespace {

constexpr DWORD kWaitMs = 30000;  // a loaded machine may take its time

HWND ParseWindow(const char* s) { return reinterpret_cast<HWND>(std::strtoull(s, nullptr, 0)); }

// Argument n of the command line as the user gave it: argv holds it in the
// code page, where such a name has lost its letters.
std::wstring WideArgument(int n) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring arg = args && n < count ? args[n] : L"";
  LocalFree(args);
  return arg;
}

int BrowseWide(HWND dialog, const std::wstring& folder) {
  HWND edit = dialog ? notepad::FileNameEdit(dialog) : nullptr;
  if (!edit) return scn::Fail("browse-w: no file-name box");
  DWORD_PTR result;
  SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()), SMTO_NORMAL, 5000, &result);
  SendMessageTimeoutW(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 5000, &result);
  // The folder as an ANSI program sees it, lost letters and all.
  char ansi[MAX_PATH * 2] = "";
  WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
  std::string shown;
  bool there = hk::WaitFor([&] { return scn::GetDialogFolder(dialog, &shown) && lstrcmpiA(shown.c_str(), ansi) == 0; },
                           kWaitMs);
  scn::Log("browse-w: the dialog shows \"%s\"", shown.c_str());
  return there ? 0 : scn::Fail("browse-w: the dialog did not go to %s", ansi);
}

std::string ResourceString(UINT id) {
  HMODULE res = LoadLibraryExA("C:\\Trevalis\\TrvRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  char text[1024] = "";
  if (res) LoadStringA(res, id, text, sizeof text);
  if (res) FreeLibrary(res);
  return text;
}

struct BoxSearch {
  std::string want;
  HWND box;
  std::string text;
};

BOOL CALLBACK FindStatic(HWND child, LPARAM arg) {
  auto* s = reinterpret_cast<BoxSearch*>(arg);
  char text[2048] = "";
  DWORD_PTR result;
  SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &result);
  if (std::strstr(text, s->want.c_str())) s->text = text;
  return s->text.empty();
}

BOOL CALLBACK FindBox(HWND hwnd, LPARAM arg) {
  auto* s = reinterpret_cast<BoxSearch*>(arg);
  if (!IsWindowVisible(hwnd) || scn::ClassOf(hwnd) != "#32770") return TRUE;
  EnumChildWindows(hwnd, FindStatic, arg);
  if (s->text.empty()) return TRUE;
  s->box = hwnd;
  return FALSE;
}

int ExpectRefusal() {
  BoxSearch s = {ResourceString(IDS_NAME_NOT_IN_CODE_PAGE), nullptr, ""};
  if (s.want.empty()) return scn::Fail("expect-refusal: no string %d in TrvRes.dll", IDS_NAME_NOT_IN_CODE_PAGE);
  hk::WaitFor([&] {
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
    return s.box != nullptr;
  }, kWaitMs);
  if (!s.box) return scn::Fail("expect-refusal: no refusal came up");
  scn::Log("refusal: %s", s.text.c_str());
  PostMessageA(s.box, WM_COMMAND, IDOK, 0);
  return scn::WaitForWindowGone(s.box, kWaitMs) ? 0 : scn::Fail("expect-refusal: the box stayed");
}

int ExpectRecent(int count, char** dirs) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("expect-recent: no shared block");
  std::string have, want;
  for (int i = 0; i < count; ++i) want += std::string(i ? "|" : "") + dirs[i];
  bool same = hk::WaitFor([&] {
    have.clear();
    for (int i = 0; i < b->nRecent && i < trv::kMaxRecentDirs; ++i)
      have += std::string(i ? "|" : "") + std::string(b->recentDirs[i], strnlen(b->recentDirs[i], trv::kDirLen));
    return have == want;
  }, 5000);
  scn::Log("recent: %s", have.c_str());
  return same ? 0 : scn::Fail("expect-recent: the list is \"%s\", expected \"%s\"", have.c_str(), want.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "browse-w" && argc == 4) return BrowseWide(ParseWindow(argv[2]), WideArgument(3));
  if (cmd == "expect-refusal" && argc == 2) return ExpectRefusal();
  if (cmd == "expect-recent") return ExpectRecent(argc - 2, argv + 2);
  return scn::Fail("usage: see the head of scn_names.cpp");
}
