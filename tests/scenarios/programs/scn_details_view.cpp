// The details-view step on a file dialog whose shell view and list are
// stand-ins that note what reaches them (scn_resize_fixture events): command
// 40964, the column clicks of DetailesView's sort bits, and the column sizing
// at the start and after the dialog's commands. Needs a running hook_harness;
// stops it.
//   scn_details_view
#include <windows.h>

#include <string>

#include "NotepadDialog.h"
#include "ScenarioLib.h"

namespace {

constexpr char kTitle[] = "Details fixture";
constexpr int ID_EVENTS = 4000;
constexpr UINT kMsgMark = WM_APP + 1;
constexpr WPARAM kCmdPlain = 1234;
constexpr WPARAM kCmdNoSizing = 40962;

const char kSizes[] = " size0 size1 size2 size3";

struct Case {
  uint32_t detailesView;
  int items;
  WPARAM command;  // a command sent to the dialog once it is open; 0 = none
  std::string expected;
};

std::string Events(HWND dlg) {
  char text[2048] = "";
  DWORD_PTR result;
  SendMessageTimeoutA(GetDlgItem(dlg, ID_EVENTS), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_NORMAL, 5000, &result);
  return text;
}

int Run(trv::SharedBlock* block, const Case& c) {
  block->DetailesView = c.detailesView;
  char folder[MAX_PATH];
  hk::ProgramFolder(folder);
  std::string cmd = std::string("\"") + folder + "scn_resize_fixture.exe\" events \"" + kTitle + "\" " +
                    std::to_string(c.items);
  scn::Process process;
  if (!scn::StartProcess(cmd, nullptr, &process)) return scn::Fail("cannot start %s", cmd.c_str());
  scn::WindowQuery query;
  query.title = kTitle;
  query.processId = process.id;
  HWND dlg = scn::WaitForTopWindow(query, hk::kWaitMs);
  int failures = 0;
  std::string events;
  if (!dlg) {
    failures += scn::Fail("no fixture dialog");
  } else {
    // Sent, as a button sends its command: the hook sees sent messages only.
    DWORD_PTR result;
    if (c.command) SendMessageTimeoutA(dlg, WM_COMMAND, c.command, 0, SMTO_NORMAL, 5000, &result);
    PostMessageA(dlg, kMsgMark, 0, 0);
    hk::WaitFor([&] {
      events = Events(dlg);
      return events.size() >= 3 && events.compare(events.size() - 3, 3, "end") == 0;
    });
    scn::Log("details: DetailesView 0x%02x, %d items, command %u: %s", c.detailesView, c.items,
             static_cast<unsigned>(c.command), events.c_str());
    if (events != c.expected)
      failures += scn::Fail("expected \"%s\"", c.expected.c_str());
    PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  }
  DWORD code = 1;
  if (!scn::WaitProcess(process, hk::kWaitMs, &code) || code != 0) {
    scn::KillProcess(process);
    failures += scn::Fail("the fixture did not end cleanly");
  }
  scn::CloseProcess(process);
  return failures;
}

}  // namespace

int main() {
  trv::SharedBlock* block = notepad::WaitForHarness();
  if (!block) return scn::Fail("the hook harness did not get ready");
  block->ResizeFlags = 0;
  const std::string s = kSizes;
  const Case cases[] = {
      {0x00, 3, 0, "end"},
      {0x01, 3, 0, "details end"},
      {0x21, 3, 0, "details click0 click2 end"},
      {0x05, 3, 0, "details click0 click0 click0 end"},
      {0x25, 3, 0, "details click0 click2 click2 end"},
      // Sizing at the start; after a command only when the list has items.
      {0x03, 0, kCmdPlain, "details" + s + " end"},
      {0x03, 3, kCmdPlain, "details" + s + s + s + " end"},
      {0x03, 3, kCmdNoSizing, "details" + s + s + " end"},
      {0x02, 3, kCmdPlain, "end"},
  };
  int failures = 0;
  for (const Case& c : cases) failures += Run(block, c);
  block->DetailesView = 0;
  notepad::StopHarness();
  scn::Log("details: %s", failures ? "failed" : "all checks held");
  return failures ? 1 : 0;
}
