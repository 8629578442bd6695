// The folder an Explorer-type window shows, recorded in the recent list when
// it closes: from its address box, from a box that appears when asked for,
// from the path in its title, and its process's folder when neither names an
// existing folder. Needs a running hook_harness; stops it.
//   scn_recent_explorer
#include <windows.h>

#include <cstring>
#include <string>

#include "NotepadDialog.h"
#include "ScenarioLib.h"

namespace {

constexpr char kProcessFolder[] = "C:\\windows";

struct Case {
  const char* what;
  const char* mode;
  const char* title;
  const char* address;
  const char* recorded;
};

int Run(trv::SharedBlock* block, const Case& c) {
  block->nMaxRecent = 8;
  block->nRecent = 0;
  char folder[MAX_PATH];
  hk::ProgramFolder(folder);
  std::string cmd = std::string("\"") + folder + "scn_explorer_fixture.exe\" " + c.mode + " \"" + c.title + "\"";
  if (c.address) cmd += std::string(" \"") + c.address + "\"";
  scn::Process process;
  if (!scn::StartProcess(cmd, kProcessFolder, &process)) return scn::Fail("cannot start %s", cmd.c_str());

  int failures = 0;
  scn::WindowQuery query;
  query.className = "CabinetWClass";
  query.processId = process.id;
  HWND window = scn::WaitForTopWindow(query, hk::kWaitMs);
  // Only a window that got its buttons is recorded.
  bool active = window && hk::WaitFor([&] {
    trv::WindowSlot* s = trv::SlotAt(block, hk::PropertyOf(window));
    return s && s->active;
  });
  if (!active) failures += scn::Fail("%s: the window never got its buttons", c.what);
  if (window) PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 1;
  if (!scn::WaitProcess(process, hk::kWaitMs, &code) || code != 0) {
    scn::KillProcess(process);
    failures += scn::Fail("%s: the fixture did not end cleanly", c.what);
  }
  scn::CloseProcess(process);

  std::string got = block->nRecent > 0 ? std::string(block->recentDirs[0], strnlen(block->recentDirs[0], trv::kDirLen)) : "(none)";
  scn::Log("recent explorer: %s: %s", c.what, got.c_str());
  if (block->nRecent != 1 || got != c.recorded)
    failures += scn::Fail("%s: recorded \"%s\", expected \"%s\"", c.what, got.c_str(), c.recorded);
  return failures;
}

}  // namespace

int main() {
  trv::SharedBlock* block = notepad::WaitForHarness();
  if (!block) return scn::Fail("the hook harness did not get ready");
  const Case cases[] = {
      {"address box", "box", "Box - C:\\windows\\fonts", "C:\\windows\\system32", "C:\\windows\\system32\\"},
      {"box on request", "late", "Late", "C:\\windows\\system32", "C:\\windows\\system32\\"},
      {"path in the title", "none", "system32 - C:\\windows\\system32", nullptr, "C:\\windows\\system32\\"},
      {"missing folder in the title", "none", "x - C:\\no\\such\\folder", nullptr, "C:\\windows\\"},
      {"no path at all", "none", "Untitled", nullptr, "C:\\windows\\"},
  };
  int failures = 0;
  for (const Case& c : cases) failures += Run(block, c);
  notepad::StopHarness();
  scn::Log("recent explorer: %s", failures ? "failed" : "all checks held");
  return failures ? 1 : 0;
}
