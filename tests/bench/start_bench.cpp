// Time from starting Trevix.exe to its icon in the notification area, against
// a minimal dialog program's start to its window on the screen; and, to show
// Wine's share, the same dialog program importing the system libraries that
// Trevix.exe imports. The first start of each is a warm-up (Trevix then makes
// its configuration folder); then the three take turns.
// Each Trevix's control window is then opened once, as the tray's Open does,
// and timed to the window painted (its first show, where the work left out
// of the start is done), against the minimal dialog's start to its window.
// Each Trevix is ended the way "-quit" ends it, by WM_QUIT to its control window.
// Prints figures and FIGURE lines for the benchmark table; fails only when it
// cannot run.
//   start_bench [--runs N]   (run in the program folder; bench_min_dialog*.exe beside this program)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScenarioLib.h"
#include "resource_ids.h"
#include "hook_common.h"

#include "BenchClock.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;
const char kTrayClass[] = "__winex11_standalone_tray";
const char kTrayIconClass[] = "__winex11_tray_icon";
const char kDialogTitle[] = "bench: minimal dialog";

// Icons in Wine's notification area (a stand-alone tray window without a
// window manager's tray).
int TrayIconCount() {
  int count = 0;
  HWND tray = nullptr;
  while ((tray = FindWindowExA(nullptr, tray, kTrayClass, nullptr))) {
    HWND icon = nullptr;
    while ((icon = FindWindowExA(tray, icon, kTrayIconClass, nullptr))) ++count;
  }
  return count;
}

template <typename Pred>
bool Poll(Pred pred, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (!pred()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(1);
  }
  return true;
}

HWND ControlWindow() {
  HANDLE m = OpenFileMappingA(FILE_MAP_READ, FALSE, trv::kMappingName);
  if (!m) return nullptr;
  HWND hwnd = nullptr;
  if (auto* b = static_cast<const trv::SharedBlock*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, trv::kBlockSize))) {
    hwnd = reinterpret_cast<HWND>(UINT_PTR(b->hwndControl));
    UnmapViewOfFile(b);
  }
  CloseHandle(m);
  return hwnd && IsWindow(hwnd) ? hwnd : nullptr;
}

bool StartAndWait(const std::string& command, scn::Process* p, bool (*shown)()) {
  return scn::StartProcess(command, nullptr, p) && Poll(shown, kTimeoutMs);
}

bool TrevixIconShown() { return TrayIconCount() > 0; }
bool DialogShown() {
  HWND w = FindWindowA(nullptr, kDialogTitle);
  return w && IsWindowVisible(w);
}

BOOL CALLBACK AddPendingPaint(HWND w, LPARAM pending) {
  if (IsWindowVisible(w) && GetUpdateRect(w, nullptr, FALSE)) ++*reinterpret_cast<int*>(pending);
  return TRUE;
}

// The window and every visible child of it painted. A message sent first
// lets the window's thread finish what it is doing; its paints come after.
bool Painted(HWND w) {
  DWORD_PTR result;
  if (!IsWindowVisible(w) || !SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result)) return false;
  int pending = GetUpdateRect(w, nullptr, FALSE) ? 1 : 0;
  EnumChildWindows(w, AddPendingPaint, reinterpret_cast<LPARAM>(&pending));
  return pending == 0;
}

// Milliseconds from the start to the tray icon, and from the tray's Open to
// the control window painted; the program is ended again.
bool TimeTrevix(double* ms, double* showMs, double* visibleMs) {
  if (TrayIconCount() != 0 || ControlWindow()) return false;
  scn::Process p;
  double t0 = Millis();
  bool ok = StartAndWait("C:\\Trevalis\\Trevix.exe", &p, TrevixIconShown);
  *ms = Millis() - t0;
  HWND control = nullptr;
  ok = ok && Poll([&] { return (control = ControlWindow()) != nullptr; }, kTimeoutMs);
  if (ok) {
    double t1 = Millis();
    *visibleMs = -1;
    ok = PostMessageA(control, WM_COMMAND, ID_TRAY_SHOW, 0) && Poll([&] {
      if (*visibleMs < 0 && IsWindowVisible(control)) *visibleMs = Millis() - t1;
      return Painted(control);
    }, kTimeoutMs);
    *showMs = Millis() - t1;
  }
  if (control) PostMessageA(control, WM_QUIT, 0, 0);
  if (!scn::WaitProcess(p, kTimeoutMs, nullptr)) {
    scn::KillProcess(p);
    ok = false;
  }
  scn::CloseProcess(p);
  return ok && Poll([] { return TrayIconCount() == 0; }, kTimeoutMs);
}

bool TimeDialog(const std::string& program, double* ms) {
  scn::Process p;
  double t0 = Millis();
  bool ok = StartAndWait("\"" + program + "\"", &p, DialogShown);
  *ms = Millis() - t0;
  // Ended at once: a closed window waits about 2 s for a window manager the
  // test bed has not, and nothing of the dialog's end is timed.
  scn::KillProcess(p);
  ok = scn::WaitProcess(p, kTimeoutMs, nullptr) && ok;
  scn::CloseProcess(p);
  return ok && Poll([] { return !FindWindowA(nullptr, kDialogTitle); }, kTimeoutMs);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 12;
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
  char folder[MAX_PATH];
  hk::ProgramFolder(folder);
  std::string dialog = std::string(folder) + "bench_min_dialog.exe";
  std::string dialogImports = std::string(folder) + "bench_min_dialog_imports.exe";

  // Three programs in turns, each of them first in every third run.
  std::vector<double> trevix, plain, imports, show, visible;
  for (int run = 0; run <= runs; ++run) {
    double ms[3], showMs = 0, visibleMs = 0;
    for (int i = 0; i < 3; ++i) {
      int which = (run + i) % 3;
      bool ok = which == 0 ? TimeTrevix(&ms[0], &showMs, &visibleMs)
                           : TimeDialog(which == 1 ? dialog : dialogImports, &ms[which]);
      if (!ok) return scn::Fail("start bench: %s did not show or end", which == 0 ? "Trevix.exe" : "a minimal dialog");
    }
    if (run == 0) continue;  // warm-up
    trevix.push_back(ms[0]);
    plain.push_back(ms[1]);
    imports.push_back(ms[2]);
    show.push_back(showMs);
    visible.push_back(visibleMs);
  }
  std::printf("Start to first sight (median of %d starts of each after a warm-up, in turns):\n", runs);
  std::printf("  Trevix.exe to its tray icon                                %8.1f ms\n", Median(trevix));
  std::printf("  a minimal dialog program's window                          %8.1f ms\n", Median(plain));
  std::printf("  the same program importing the system libraries Trevix.exe %8.1f ms\n"
              "  imports (without calling them)\n", Median(imports));
  std::printf("  Trevix.exe's control window, from the tray's Open to painted %8.1f ms\n"
              "  (of which to visible, its pages made: %.1f ms)\n", Median(show), Median(visible));
  PrintFigure("start", trevix, plain, "ms", runs);
  PrintFigure("start_own", trevix, imports, "ms", runs);
  PrintFigure("wine_start_imports", imports, plain, "ms", runs);
  PrintFigure("first_show", show, plain, "ms", runs);
  return 0;
}
