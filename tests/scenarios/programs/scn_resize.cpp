// File dialogs enlarged by the hook library when they open, in Wine's
// notepad (a dialog that lays itself out): the first one of the process by
// the percentages, later ones only kept within the screen; the details view
// switched on. Then, in a second notepad, 250 %: cut to the largest dialog.
// Needs a running hook_harness and notepad; stops both.
//   scn_resize
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "NotepadDialog.h"
#include "ScenarioLib.h"

namespace {

struct Size {
  int cx, cy;
};

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom) + ")";
}

// The screen fields as the control program fills them when it loads its settings.
void SetScreenLimits(trv::SharedBlock* b) {
  b->xScreenRight = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  b->yScreenBottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 32;
  b->cxDialogMax = GetSystemMetrics(SM_CXSCREEN) * 95 / 100;
  b->cyDialogMax = GetSystemMetrics(SM_CYSCREEN) * 95 / 100 - 32;
}

// Opens the dialog, reads its window rectangle, and closes it.
bool DialogRect(HWND notepadWindow, RECT* r, HWND* keepOpen = nullptr) {
  HWND dialog = notepad::OpenDialog(notepadWindow);
  if (!dialog) {
    scn::Fail("no Open dialog within %lu ms", notepad::kWindowWaitMs);
    return false;
  }
  GetWindowRect(dialog, r);
  scn::Log("resize: dialog at %s, visible %d", Describe(*r).c_str(), IsWindowVisible(dialog));
  if (keepOpen) {
    *keepOpen = dialog;
    return true;
  }
  return notepad::CloseDialog(dialog);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

int CheckWithinScreen(trv::SharedBlock* b, const RECT& r, const char* what) {
  int failures = 0;
  if (Width(r) > b->cxDialogMax || Height(r) > b->cyDialogMax)
    failures += scn::Fail("%s: %s is larger than %dx%d", what, Describe(r).c_str(), b->cxDialogMax,
                          b->cyDialogMax);
  if (r.right > b->xScreenRight || r.bottom > b->yScreenBottom)
    failures += scn::Fail("%s: %s ends beyond %d,%d", what, Describe(r).c_str(), b->xScreenRight,
                          b->yScreenBottom);
  return failures;
}

int CheckSize(const RECT& r, Size want, const char* what) {
  if (Width(r) == want.cx && Height(r) == want.cy) return 0;
  return scn::Fail("%s: %s is %dx%d, expected %dx%d", what, Describe(r).c_str(), Width(r), Height(r),
                   want.cx, want.cy);
}

Size Scaled(const RECT& r, int percent, trv::SharedBlock* b) {
  Size s = {Width(r) * percent / 100, Height(r) * percent / 100};
  if (s.cx > b->cxDialogMax) s.cx = b->cxDialogMax;
  if (s.cy > b->cyDialogMax) s.cy = b->cyDialogMax;
  return s;
}

DWORD ListViewType(HWND dialog) {
  HWND view = GetDlgItem(dialog, trv::filedlg::kShellView);
  HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
  return list ? (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) : 0xFFFF;
}

int CheckDetailsView(HWND notepadWindow, trv::SharedBlock* b) {
  int failures = 0;
  HWND dialog = nullptr;
  RECT r;
  b->DetailesView = 0;
  if (!DialogRect(notepadWindow, &r, &dialog)) return 1;
  DWORD before = ListViewType(dialog);
  if (!notepad::CloseDialog(dialog)) return 1;
  b->DetailesView = trv::DV_DETAILS;
  if (!DialogRect(notepadWindow, &r, &dialog)) return 1;
  DWORD after = ListViewType(dialog);
  scn::Log("resize: list view type %lu without, %lu with DetailesView 1", before, after);
  if (before == LVS_REPORT) failures += scn::Fail("the list starts in report view already");
  if (after != LVS_REPORT) failures += scn::Fail("DetailesView 1 left the list in view type %lu", after);
  failures += notepad::CloseDialog(dialog) ? 0 : 1;
  b->DetailesView = 0;
  return failures;
}

int Scale(HWND notepadWindow, trv::SharedBlock* b) {
  RECT original, first, second;
  b->ResizeFlags = 0;
  if (!DialogRect(notepadWindow, &original)) return 1;
  b->ResizeFlags = 1;
  b->ResizeWidth = b->ResizeHeight = 125;
  if (!DialogRect(notepadWindow, &first)) return 1;
  int failures = CheckSize(first, Scaled(original, 125, b), "first dialog");
  failures += CheckWithinScreen(b, first, "first dialog");
  // Wine's dialog opens again with the size it last had in its process; a
  // second dialog is not scaled again, only kept within the screen.
  if (!DialogRect(notepadWindow, &second)) return 1;
  failures += CheckSize(second, Size{Width(first), Height(first)}, "second dialog");
  b->ResizeFlags = 0;
  return failures + CheckDetailsView(notepadWindow, b);
}

int Limits(HWND notepadWindow, trv::SharedBlock* b) {
  RECT original, scaled;
  b->ResizeFlags = 0;
  if (!DialogRect(notepadWindow, &original)) return 1;
  b->ResizeFlags = 1;
  b->ResizeWidth = b->ResizeHeight = 250;
  if (!DialogRect(notepadWindow, &scaled)) return 1;
  Size want = Scaled(original, 250, b);
  if (want.cx != b->cxDialogMax) return scn::Fail("250 %% of the dialog does not reach the limit");
  b->ResizeFlags = 0;
  return CheckSize(scaled, want, "250 %") + CheckWithinScreen(b, scaled, "250 %");
}

}  // namespace

int main() {
  trv::SharedBlock* block = notepad::WaitForHarness();
  if (!block) return scn::Fail("the hook harness did not get ready");
  HWND notepadWindow = notepad::FindNotepad();
  if (!notepadWindow) return scn::Fail("no notepad window");
  SetScreenLimits(block);

  int failures = Scale(notepadWindow, block);
  failures += notepad::CloseNotepad(notepadWindow) ? 0 : 1;
  notepadWindow = notepad::StartNotepad();
  if (!notepadWindow) return scn::Fail("the second notepad did not start");
  failures += Limits(notepadWindow, block);
  failures += notepad::CloseNotepad(notepadWindow) ? 0 : 1;
  notepad::StopHarness();
  scn::Log("resize: %s", failures ? "failed" : "all checks held");
  return failures ? 1 : 0;
}
