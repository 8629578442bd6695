// Click to menu on screen: the Favourites button of a window of a hooked
// program against Wine's own system menu of the same window, in ABBA turns;
// prints the medians and a FIGURE line for the benchmark table. With
// "themed" or "classic" the block's drawing setting is made so first (and
// the window's buttons laid out again); themed fails where the buttons do
// not come out themed.
//   favorites_menu_bench TITLE|HWND RUNS KEY [themed|classic]
// Runs next to a hook harness with the favourites compiled into the block
// (tests/scenarios/lib/menu.sh), on a window that has its buttons.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ScenarioLib.h"
#include "WindowDrive.h"
#include "hook_common.h"

#include "BenchClock.h"

using namespace drive;

namespace {

// A mouse event through SendInput, at a point of the screen for a move.
void MouseInput(DWORD flags, int x = 0, int y = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof(INPUT));
}

// Milliseconds from the click to a visible menu, which is closed again; -1 on
// failure. Wine keeps some menu windows hidden between uses: only a visible
// one counts.
double ClickToMenu(HWND window, int x, int y, bool right) {
  if (Activate(window) || Settle(window)) return -1;
  scn::WindowQuery menu;
  menu.className = "#32768";
  MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y);
  double t0 = Millis();
  if (right) {
    // Wine opens the system menu when the button comes up: the time counts from there.
    MouseInput(MOUSEEVENTF_RIGHTDOWN);
    Sleep(30);
    t0 = Millis();
    MouseInput(MOUSEEVENTF_RIGHTUP);
  } else {
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    MouseInput(MOUSEEVENTF_LEFTUP);
  }
  while (!scn::FindTopWindow(menu)) {
    if (Millis() - t0 > 10000) return scn::Fail("time-menu: no menu within 10 s of a %s click at %d,%d", right ? "right" : "left", x, y), -1;
    Sleep(0);
  }
  double ms = Millis() - t0;
  SendKey(VK_ESCAPE);
  if (!hk::WaitFor([&] { return !scn::FindTopWindow(menu); }, 5000)) return scn::Fail("time-menu: the menu stays"), -1;
  return ms;
}

int ThemedWidth() { return GetSystemMetrics(SM_CXSIZE) - 4; }

int TimeMenu(HWND window, int runs, const char* key, const char* drawing) {
  trv::SharedBlock* b = hk::OpenBlock();
  trv::WindowSlot* s = b && window ? SlotOf(b, window) : nullptr;
  if (!s || s->btnKind[2] != trv::BTN_FAVORITES) return scn::Fail("time-menu: no Favourites button");
  if (drawing) {
    bool themed = !std::strcmp(drawing, "themed");
    b->bNoXpStyle = themed ? 0 : 1;
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    bool laidOut = hk::WaitFor([&] { return (s->rcButton[2].right - s->rcButton[2].left == ThemedWidth()) == themed; },
                               3000);
    if (!laidOut) return scn::Fail("time-menu: the buttons did not come out %s", drawing);
  }
  RECT r;
  GetWindowRect(window, &r);
  const trv::Rect32& rc = s->rcButton[2];
  int x = r.left + (rc.left + rc.right) / 2, y = r.top + (rc.top + rc.bottom) / 2;
  int captionX = r.left + (r.right - r.left) / 3;  // left of the buttons, clear of the title's end
  // ABBA, the baseline first in every other round. Two clicks in a row at
  // the same point would make a double click: each side's clicks alternate
  // between two points 6 pixels apart (further than a double click allows,
  // within the button). A round is the median of three clicks of each.
  constexpr int kClicksPerRound = 3;
  std::vector<double> ours, wine, allOurs, allWine;
  int clicks[2] = {0, 0};
  for (int i = 0; i < runs; ++i) {
    std::vector<double> o, w;
    for (int k = 0; k < 2 * kClicksPerRound; ++k) {
      bool first = k % 4 == 0 || k % 4 == 3;
      bool baseline = first == BaselineFirst(i);
      int shift = clicks[baseline]++ % 2 ? 3 : -3;
      double ms = baseline ? ClickToMenu(window, captionX + shift, y, true)
                           : ClickToMenu(window, x + shift, y, false);
      if (ms < 0) return 1;
      (baseline ? w : o).push_back(ms);
    }
    ours.push_back(Median(o));
    wine.push_back(Median(w));
    allOurs.insert(allOurs.end(), o.begin(), o.end());
    allWine.insert(allWine.end(), w.begin(), w.end());
  }
  scn::Log("click to menu on screen: Favourites median %.1f ms (slowest %.1f), Wine's system menu median %.1f ms "
           "(slowest %.1f), %d clicks each",
           Median(allOurs), *std::max_element(allOurs.begin(), allOurs.end()), Median(allWine),
           *std::max_element(allWine.begin(), allWine.end()), runs * kClicksPerRound);
  PrintFigure(key, ours, wine, "ms", runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return scn::Fail("usage: favorites_menu_bench TITLE|HWND RUNS KEY [themed|classic]");
  return TimeMenu(FindByTitleOrHandle(argv[1]), std::atoi(argv[2]), argv[3], argc == 5 ? argv[4] : nullptr);
}
