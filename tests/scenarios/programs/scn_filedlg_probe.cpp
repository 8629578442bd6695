// Finds a file dialog that another process shows, checks its controls and
// its folder from outside, and closes it.
//   scn_filedlg_probe --title <dialog title> --folder <expected folder> [--answer ansi|utf16]
//   scn_filedlg_probe --notepad --folder <expected folder> [--answer ansi|utf16]
// With --notepad it opens File > Open of the running notepad first and
// closes notepad at the end. Exit code 0 when every check held.
#include <windows.h>

#include <cstring>
#include <string>

#include "FileDialogIds.h"
#include "ScenarioLib.h"

namespace {

using namespace trv::filedlg;  // the file dialog's control ids

// In a --notepad run this limit is passed to two waits in turn, first for notepad's window and
// then for its dialog, so the limits add up to 40 seconds.
constexpr DWORD kWindowWaitMs = 20000;
constexpr DWORD kCloseWaitMs = 10000;
constexpr UINT kNotepadFileOpen = 0x101;

struct ExpectedControl {
  int id;
  const char* className;
};

// Controls of the explorer-style Open dialog that the hook library relies on.
const ExpectedControl kFileDialogControls[] = {
    {kNameCombo, "ComboBoxEx32"},      // file name
    {kShellView, "SHELLDLL_DefView"},  // the folder's list
    {kTypeCombo, "ComboBox"},          // file type
    {kLookInCombo, "ComboBox"},          // look in
    {kNameLabel, "Static"},
    {kTypeLabel, "Static"},
    {kLookInLabel, "Static"},
    {IDOK, "Button"},
    {IDCANCEL, "Button"},
};

// The strings point into argv and are not owned; they stay valid as long as main runs.
struct Options {
  const char* title = nullptr;
  const char* folder = nullptr;
  // Null when the option is not given, and then either encoding passes.
  const char* answer = nullptr;  // encoding CDM_GETFOLDERPATH must answer in
  bool notepad = false;
};

// An option that needs a value but comes last matches no branch and ends parsing with false. The
// argument after such an option is taken as its value unseen, so "--title --notepad" looks for a
// dialog titled "--notepad". A repeated option keeps its last value.
bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--notepad")) o->notepad = true;
    else if (!std::strcmp(argv[i], "--title") && i + 1 < argc) o->title = argv[++i];
    else if (!std::strcmp(argv[i], "--folder") && i + 1 < argc) o->folder = argv[++i];
    else if (!std::strcmp(argv[i], "--answer") && i + 1 < argc) o->answer = argv[++i];
    else return false;
  }
  // Exactly one way of finding the dialog must be given: with both, true != true is false, and
  // with neither, false != false is false too.
  return o->folder && (o->notepad != (o->title != nullptr));
}

// Goes on after a failed check, so one run logs all the mismatches; the result is the sum of what
// scn::Fail returned.
int CheckControls(HWND dialog) {
  std::vector<scn::ChildControl> controls = scn::ListChildControls(dialog, true);
  std::string ids;
  for (const scn::ChildControl& c : controls) ids += " " + std::to_string(c.id);
  scn::Log("probe: dialog controls:%s", ids.c_str());

  int failures = 0;
  for (const ExpectedControl& e : kFileDialogControls) {
    const scn::ChildControl* c = scn::FindControl(controls, e.id);
    if (!c) failures += scn::Fail("control %d missing", e.id);
    else if (c->className != e.className)
      failures += scn::Fail("control %d is %s, expected %s", e.id, c->className.c_str(), e.className);
  }
  if (scn::FindControl(controls, kNameEdit))
    failures += scn::Fail("control %d present in an explorer-style dialog", kNameEdit);

  // A missing view was already counted in the loop above, so it is not counted again here.
  // FindWindowExA looks only at direct children of the view.
  const scn::ChildControl* view = scn::FindControl(controls, kShellView);
  if (view && !FindWindowExA(view->hwnd, nullptr, "SysListView32", nullptr))
    failures += scn::Fail("the folder view holds no SysListView32");
  return failures;
}

// Unlike CheckControls it stops at the first mismatch, since the later comparisons need the
// dialog's answer.
int CheckFolder(HWND dialog, const char* expected, const char* answer) {
  std::string folder;
  bool utf16 = false;
  if (!scn::GetDialogFolder(dialog, &folder, &utf16))
    return scn::Fail("CDM_GETFOLDERPATH got no answer");
  scn::Log("probe: dialog folder %s (answered in %s)", folder.c_str(), utf16 ? "UTF-16" : "ANSI");
  // Case is ignored, but a trailing backslash is not: "C:\Data" and "C:\Data\" differ.
  if (lstrcmpiA(folder.c_str(), expected) != 0)
    return scn::Fail("dialog folder is \"%s\", expected \"%s\"", folder.c_str(), expected);
  if (answer && std::strcmp(answer, utf16 ? "utf16" : "ansi") != 0)
    return scn::Fail("the dialog answered in %s, expected %s", utf16 ? "utf16" : "ansi", answer);
  return 0;
}

// Opens notepad's File > Open; returns notepad's main window.
HWND OpenNotepadDialog() {
  scn::WindowQuery query;
  query.className = "Notepad";
  HWND notepad = scn::WaitForTopWindow(query, kWindowWaitMs);
  if (!notepad) return nullptr;
  scn::Log("probe: notepad window found, process %lu", scn::ProcessOf(notepad));
  // Posted, not sent: the dialog runs its own message loop inside the command, so a send would
  // block until the dialog closes, and closing it is this program's job.
  PostMessageA(notepad, WM_COMMAND, kNotepadFileOpen, 0);
  return notepad;
}

int CloseNotepad(HWND notepad) {
  DWORD pid = scn::ProcessOf(notepad);
  // Opened before WM_CLOSE is posted, because afterwards the process may already be gone and its
  // id no longer usable. If the open fails, WM_CLOSE is still posted but the step counts as
  // failed.
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  PostMessageA(notepad, WM_CLOSE, 0, 0);
  bool ended = process && WaitForSingleObject(process, kCloseWaitMs) == WAIT_OBJECT_0;
  if (process) CloseHandle(process);
  return ended ? 0 : scn::Fail("notepad did not end after WM_CLOSE");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options))
    return scn::Fail("usage: scn_filedlg_probe (--title <title> | --notepad) --folder <folder>"
                     " [--answer ansi|utf16]");

  HWND notepad = nullptr;
  scn::WindowQuery query;
  // The window class of standard dialogs in general, so the process id or the title below has to
  // narrow the search.
  query.className = "#32770";
  query.notProcessId = GetCurrentProcessId();
  if (options.notepad) {
    notepad = OpenNotepadDialog();
    if (!notepad) return scn::Fail("no notepad window within %lu ms", kWindowWaitMs);
    query.processId = scn::ProcessOf(notepad);
  } else {
    query.title = options.title;
  }

  HWND dialog = scn::WaitForTopWindow(query, kWindowWaitMs);
  if (!dialog) return scn::Fail("no file dialog within %lu ms", kWindowWaitMs);
  scn::Log("probe: found \"%s\" of process %lu (we are %lu)", scn::TextOf(dialog).c_str(),
           scn::ProcessOf(dialog), GetCurrentProcessId());

  int failures = CheckControls(dialog);
  failures += CheckFolder(dialog, options.folder, options.answer);

  // Sent even when checks failed, so that no dialog is left behind. It comes before CloseNotepad
  // because the dialog is modal to notepad's window.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  if (!scn::WaitForWindowGone(dialog, kCloseWaitMs))
    failures += scn::Fail("the dialog stayed open after IDCANCEL");
  if (notepad) failures += CloseNotepad(notepad);

  scn::Log("probe: %s", failures ? "failed" : "all checks held");
  return failures ? 1 : 0;
}
