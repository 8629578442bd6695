// Dialogs that cannot size themselves, enlarged by 125 % with their controls
// moved and stretched: Wine's old two-list Open dialog, and a dialog of ours
// with a toolbar and an application's extra template. Each dialog is shown
// once unchanged and once enlarged, and the controls' places compared.
// Needs a running hook_harness; stops it.
//   scn_resize_layout
#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#include "FileDialogIds.h"
#include "NotepadDialog.h"
#include "ScenarioLib.h"

namespace {

using namespace trv::filedlg;  // the file dialog's control ids

// Passed to the fixture on its command line and searched for again in Show, so both uses must stay
// the same text.
constexpr char kTitle[] = "Resize fixture";

// What one showing of the dialog looked like. window is in screen coordinates; the control
// rectangles are relative to the dialog's client area, so they compare directly between two runs.
struct Snapshot {
  RECT window;
  SIZE client;
  std::map<int, RECT> controls;      // direct children, in dialog coordinates
  std::map<int, RECT> extraControls; // children of the extra template, also in dialog coordinates
  std::map<int, int> itemHeight;     // list boxes keep to whole items
  // Stays all zero when the dialog has no child of class "#32770", as in the two-list dialog.
  RECT extra = {};
  int firstUnnamedLeft = -1;         // first child with id 0xFFFF
};

RECT RectIn(HWND dlg, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  // Counting the RECT as two points converts both corners in one call, from the screen (null
  // window) to the dialog's client area.
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Walks the direct children in z-order and goes one level deeper for the extra template. The
// dialog must be fully laid out by then, since the places are read once.
Snapshot Take(HWND dlg) {
  Snapshot s;
  GetWindowRect(dlg, &s.window);
  RECT c;
  GetClientRect(dlg, &c);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height.
  s.client = SIZE{c.right, c.bottom};
  for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The mask brings an id of -1 to 0xFFFF, the value tested below.
    int id = GetDlgCtrlID(child) & 0xFFFF;
    if (id == 0xFFFF && s.firstUnnamedLeft < 0) s.firstUnnamedLeft = RectIn(dlg, child).left;
    if (scn::ClassOf(child) == "#32770") {
      s.extra = RectIn(dlg, child);
      for (HWND c2 = GetWindow(child, GW_CHILD); c2; c2 = GetWindow(c2, GW_HWNDNEXT))
        s.extraControls[GetDlgCtrlID(c2)] = RectIn(dlg, c2);
    } else if (!s.controls.count(id)) {
      // When an id occurs twice, the first child in z-order keeps the entry and later ones are
      // skipped.
      s.controls[id] = RectIn(dlg, child);
      if (scn::ClassOf(child) == "ListBox")
        s.itemHeight[id] = static_cast<int>(SendMessageA(child, LB_GETITEMHEIGHT, 0, 0));
    }
  }
  return s;
}

// Shows the fixture dialog, takes its snapshot and cancels it.
bool Show(const char* kind, Snapshot* out) {
  char folder[MAX_PATH];
  hk::ProgramFolder(folder);
  std::string cmd = std::string("\"") + folder + "scn_resize_fixture.exe\" " + kind + " \"" + kTitle + "\"";
  scn::Process process;
  // Fail returns a count for adding to failures; comparing it with 0 turns it into this function's
  // false.
  if (!scn::StartProcess(cmd, nullptr, &process)) return scn::Fail("cannot start %s", cmd.c_str()) == 0;
  scn::WindowQuery query;
  query.title = kTitle;
  // The process id keeps a window with the same title from another run out of the search.
  query.processId = process.id;
  HWND dlg = scn::WaitForTopWindow(query, hk::kWaitMs);
  bool ok = dlg != nullptr;
  if (ok) {
    *out = Take(dlg);
    // Cancel makes the fixture leave its dialog and exit with 0, which the wait below expects.
    PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  }
  DWORD code = 1;
  // WaitProcess stands first in the condition so that the process is waited for even when no
  // window was found; ok comes last to keep that earlier failure.
  ok = scn::WaitProcess(process, hk::kWaitMs, &code) && code == 0 && ok;
  // A fixture that failed is ended here, so that its dialog does not stay on the screen for the
  // next run.
  if (!ok) scn::KillProcess(process);
  scn::CloseProcess(process);
  if (!ok) scn::Fail("the %s dialog did not show and end cleanly", kind);
  return ok;
}

// Compares edges and adds up the failures, so that one run reports every wrong edge of a layout
// instead of stopping at the first.
struct Checker {
  const char* layout;
  int failures = 0;

  void Edge(const char* what, int id, long got, long want) {
    if (got == want) return;
    failures += scn::Fail("%s: control %d %s is %ld, expected %ld", layout, id, what, got, want);
  }
  void Rect(int id, const RECT& got, long left, long top, long right, long bottom) {
    Edge("left", id, got.left, left);
    Edge("top", id, got.top, top);
    Edge("right", id, got.right, right);
    Edge("bottom", id, got.bottom, bottom);
  }
  // A list box without LBS_NOINTEGRALHEIGHT cuts its height to whole items.
  void ListRect(const Snapshot& a, int id, long left, long top, long right, long bottom) {
    const RECT& got = a.controls.at(id);
    auto h = a.itemHeight.find(id);
    // With an expected bottom of 303 and items 13 high, bottoms from 291 to 303 are accepted: the
    // expected value is replaced by the real one. 290 would mean that a whole item is missing, and
    // fails. Controls that are no list boxes have no item height and must match exactly.
    if (h != a.itemHeight.end() && got.bottom <= bottom && got.bottom > bottom - h->second) bottom = got.bottom;
    Rect(id, got, left, top, right, bottom);
  }
  // Both opposite edges shift by the same amount, so a control that moved but also changed its
  // size fails.
  void Moved(int id, const RECT& before, const RECT& after, int dx, int dy) {
    Rect(id, after, before.left + dx, before.top + dy, before.right + dx, before.bottom + dy);
  }
  // The top left corner must stay, and the size grows with the fraction cut off: a width of 403
  // gives 50375 / 100 = 503. The 125 has to agree with the percentages set in main. Id 0 stands
  // for the dialog in the failure text.
  void DialogScaled(const Snapshot& before, const Snapshot& after) {
    long w = (before.window.right - before.window.left) * 125 / 100;
    long h = (before.window.bottom - before.window.top) * 125 / 100;
    Rect(0, after.window, before.window.left, before.window.top, before.window.left + w,
         before.window.top + h);
  }
};

// b is the dialog before, a the enlarged one. Two columns share the added width, and all the added
// height goes to the lists, so what lies below them moves down.
int CheckOldStyle(const Snapshot& b, const Snapshot& a) {
  Checker c{"two-list dialog"};
  c.DialogScaled(b, a);
  // Tested first, because the at() calls below throw for an id that is not in the map.
  for (int id : {kNameEdit, kShellView, kFileList, kTypeCombo, kLookInCombo, kTypeLabel, kLookInLabel, IDOK})
    if (!b.controls.count(id) || !a.controls.count(id))
      return scn::Fail("two-list dialog: control %d missing", id);
  // For an odd growth the right column gets the extra pixel: dx 101 gives half 50, so the left
  // column widens by 50 and the right one by 51.
  int dx = a.client.cx - b.client.cx, dy = a.client.cy - b.client.cy, half = dx / 2;
  const RECT& L = b.controls.at(kShellView);
  int rightEdge = b.controls.at(kNameEdit).right + half, newLeft = L.left + half;
  scn::Log("resize layout: two-list dialog grew by %d,%d", dx, dy);

  const RECT& name = b.controls.at(kNameEdit);
  c.Rect(kNameEdit, a.controls.at(kNameEdit), name.left, name.top, rightEdge, name.bottom);
  c.ListRect(a, kShellView, newLeft, L.top, L.right + dx, L.bottom + dy);
  const RECT& files = b.controls.at(kFileList);
  c.ListRect(a, kFileList, files.left, files.top, rightEdge, files.bottom + dy);
  const RECT& type = b.controls.at(kTypeCombo);
  c.Rect(kTypeCombo, a.controls.at(kTypeCombo), type.left, type.top + dy, rightEdge, type.bottom + dy);
  const RECT& drives = b.controls.at(kLookInCombo);
  c.Rect(kLookInCombo, a.controls.at(kLookInCombo), newLeft, drives.top + dy, drives.right + dx, drives.bottom + dy);
  c.Moved(kTypeLabel, b.controls.at(kTypeLabel), a.controls.at(kTypeLabel), 0, dy);
  const RECT& drivesLabel = b.controls.at(kLookInLabel);
  // Left and top alone are compared; the label's right and bottom edges are left open.
  c.Edge("left", kLookInLabel, a.controls.at(kLookInLabel).left, newLeft);
  c.Edge("top", kLookInLabel, a.controls.at(kLookInLabel).top, drivesLabel.top + dy);
  if (b.firstUnnamedLeft > 0) c.Edge("left", 0xFFFF, a.firstUnnamedLeft, newLeft);
  // Right of the folder list: moves right; below the type box's top: moves down.
  const RECT& ok = b.controls.at(IDOK);
  // The 2 pixels allow for a button slightly above the type box: with type.top at 240, a button at
  // 238 moves down and one at 237 stays.
  c.Moved(IDOK, ok, a.controls.at(IDOK), ok.left >= L.right ? dx : 0, ok.top >= type.top - 2 ? dy : 0);
  return c.failures;
}

// One column here: the lists take the whole growth both ways, and the other controls move or
// stretch according to where they lie around them.
int CheckToolbar(const Snapshot& b, const Snapshot& a) {
  Checker c{"toolbar dialog"};
  c.DialogScaled(b, a);
  int dx = a.client.cx - b.client.cx, dy = a.client.cy - b.client.cy;
  scn::Log("resize layout: toolbar dialog grew by %d,%d", dx, dy);
  auto& B = b.controls;
  auto& A = a.controls;
  c.Moved(kToolbarArea, B.at(kToolbarArea), A.at(kToolbarArea), dx, 0);
  const RECT& lookIn = B.at(kLookInCombo);
  c.Rect(kLookInCombo, A.at(kLookInCombo), lookIn.left, lookIn.top, lookIn.right + dx, lookIn.bottom);
  for (int id : {kNameEdit, kTypeCombo}) {
    const RECT& r = B.at(id);
    c.Rect(id, A.at(id), r.left, r.top + dy, r.right + dx, r.bottom + dy);
  }
  // Both ids occupy the same rectangle in the fixture, and both have to grow, whichever of them
  // lies on top.
  for (int id : {kFileList, kShellView}) {
    const RECT& r = B.at(id);
    c.ListRect(a, id, r.left, r.top, r.right + dx, r.bottom + dy);
  }
  // Left of the name box's right edge: only down when below the list.
  c.Moved(kNameLabel, B.at(kNameLabel), A.at(kNameLabel), 0, dy);
  c.Moved(kLookInLabel, B.at(kLookInLabel), A.at(kLookInLabel), 0, 0);
  c.Moved(IDOK, B.at(IDOK), A.at(IDOK), dx, dy);
  // The extra template fills the dialog; its children follow the side they sit on.
  c.Rect(0, a.extra, b.extra.left, b.extra.top, b.extra.left + a.client.cx - b.extra.left,
         b.extra.top + a.client.cy - b.extra.top);
  c.Moved(3001, b.extraControls.at(3001), a.extraControls.at(3001), 0, dy);
  // The fixture puts this button at x 420, past the list's right edge at 410, and above the list's
  // bottom: it moves right but not down.
  c.Moved(3002, b.extraControls.at(3002), a.extraControls.at(3002), dx, 0);
  return c.failures;
}

// Every Show starts a new fixture process, so the enlarged dialog is again the first of its
// process, the one that the percentages apply to. The unchanged showing comes first, with the flag
// at 0, and supplies the places that check computes from.
int Compare(trv::SharedBlock* block, const char* kind, int (*check)(const Snapshot&, const Snapshot&)) {
  Snapshot before, after;
  block->ResizeFlags = 0;
  if (!Show(kind, &before)) return 1;
  block->ResizeFlags = 1;
  if (!Show(kind, &after)) return 1;
  block->ResizeFlags = 0;
  return check(before, after);
}

}  // namespace

int main() {
  trv::SharedBlock* block = notepad::WaitForHarness();
  if (!block) return scn::Fail("the hook harness did not get ready");
  block->ResizeWidth = block->ResizeHeight = 125;
  block->xScreenRight = GetSystemMetrics(SM_CXSCREEN);
  block->yScreenBottom = GetSystemMetrics(SM_CYSCREEN) - 32;
  // The limits must leave room for 125 %, because DialogScaled expects the full growth and does
  // not cut it to them.
  block->cxDialogMax = GetSystemMetrics(SM_CXSCREEN) * 95 / 100;
  block->cyDialogMax = GetSystemMetrics(SM_CYSCREEN) * 95 / 100 - 32;

  int failures = Compare(block, "old", CheckOldStyle);
  failures += Compare(block, "toolbar", CheckToolbar);
  notepad::StopHarness();
  scn::Log("resize layout: %s", failures ? "failed" : "all checks held");
  return failures ? 1 : 0;
}
