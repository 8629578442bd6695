// Recent folders recorded by the hook library in Wine's notepad: a folder
// browsed to in the Open dialog is first in the recent list once the dialog
// closes; a folder already in the list moves to the front; a maximum of 0
// records nothing. Needs a running hook_harness and notepad; stops both.
//   scn_recent
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "NotepadDialog.h"
#include "ScenarioLib.h"

namespace {

const char kFolder[] = "C:\\windows\\system32";
const char kRecorded[] = "C:\\windows\\system32\\";

using List = std::vector<std::string>;

void SetList(trv::SharedBlock* b, int maxRecent, const List& entries) {
  std::memset(b->recentDirs, 0, sizeof b->recentDirs);
  for (size_t i = 0; i < entries.size(); ++i)
    lstrcpynA(b->recentDirs[i], entries[i].c_str(), trv::kDirLen);
  b->nRecent = static_cast<int16_t>(entries.size());
  b->nMaxRecent = static_cast<int16_t>(maxRecent);
}

std::string Describe(trv::SharedBlock* b) {
  std::string text = "nRecent " + std::to_string(b->nRecent) + ":";
  for (int i = 0; i < 4 && i < trv::kMaxRecentDirs; ++i)
    text += std::string(" [") + std::string(b->recentDirs[i], strnlen(b->recentDirs[i], trv::kDirLen)) + "]";
  return text;
}

int CheckList(trv::SharedBlock* b, const char* what, const List& expected) {
  scn::Log("recent: %s: %s", what, Describe(b).c_str());
  bool same = b->nRecent == static_cast<int16_t>(expected.size());
  for (size_t i = 0; same && i < expected.size(); ++i) same = expected[i] == b->recentDirs[i];
  return same ? 0 : scn::Fail("%s: the recent list is not as expected", what);
}

// Opens the dialog, browses to the folder as a user would, closes the dialog.
bool UseFolder(HWND notepadWindow, const char* folder) {
  HWND dialog = notepad::OpenDialog(notepadWindow);
  if (!dialog) {
    scn::Fail("no Open dialog within %lu ms", notepad::kWindowWaitMs);
    return false;
  }
  return notepad::BrowseTo(dialog, folder) && notepad::CloseDialog(dialog);
}

}  // namespace

int main() {
  trv::SharedBlock* block = notepad::WaitForHarness();
  if (!block) return scn::Fail("the hook harness did not get ready");
  HWND notepadWindow = notepad::FindNotepad();
  if (!notepadWindow) return scn::Fail("no notepad window");

  int failures = 0;
  SetList(block, 8, {});
  if (!UseFolder(notepadWindow, kFolder)) return 1;
  failures += CheckList(block, "empty list", {kRecorded});

  SetList(block, 8, {"C:\\Alpha\\", "D:\\Beta\\", kRecorded, "E:\\Gamma\\"});
  if (!UseFolder(notepadWindow, kFolder)) return 1;
  failures += CheckList(block, "third entry used",
                        {kRecorded, "C:\\Alpha\\", "D:\\Beta\\", "E:\\Gamma\\"});

  SetList(block, 0, {});
  lstrcpyA(block->recentDirs[0], "untouched");
  if (!UseFolder(notepadWindow, "C:\\windows")) return 1;
  failures += CheckList(block, "maximum 0", {});
  if (std::strcmp(block->recentDirs[0], "untouched") != 0)
    failures += scn::Fail("maximum 0: entry 0 was written");

  failures += notepad::CloseNotepad(notepadWindow) ? 0 : 1;
  notepad::StopHarness();
  scn::Log("recent: %s", failures ? "failed" : "all checks held");
  return failures ? 1 : 0;
}
