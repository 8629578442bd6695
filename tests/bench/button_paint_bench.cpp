// What the title-bar buttons add to a frame repaint. An 800-pixel-wide dialog
// that the hook library takes for a file dialog (four buttons) gets WM_NCPAINT
// sent again and again, once with the hooks of a do-nothing hook library
// installed (Wine's own frame repaint, with the same hook dispatch per
// message), once with TrevixH's, in classic and in themed drawing. Rounds
// alternate the two libraries; each round gives what the buttons add as a
// share of Wine's repaint in that round. Each WM_NCPAINT makes the library lay
// the buttons out and paint them (the caption end is probed again only when
// the window's width or style changed).
// Also timed: WM_NCHITTEST on the caption, a width change with the first
// WM_NCPAINT after it (layout and the caption-end probe), and the pointer
// moving over the buttons (WM_NCMOUSEMOVE, the hot button redrawn).
// Prints figures and FIGURE lines for the benchmark table; fails only when it
// cannot run.
//   button_paint_bench <NullHook.dll> [--dll PATH] [--rounds N] [--batch N]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "IconFile.h"
#include "ScenarioLib.h"
#include "hook_common.h"

#include "BenchClock.h"
#include "HookImports.h"

namespace {

constexpr int kWidth = 800, kHeight = 560;

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Microseconds per message: the median of `count` messages each timed on its
// own, so that the few a busy machine delays do not count.
double MessageCost(HWND hwnd, UINT msg, LPARAM lParam, int count) {
  std::vector<double> each(count);
  for (double& t : each) {
    double t0 = Micros();
    SendMessageA(hwnd, msg, msg == WM_NCPAINT ? 1 : 0, lParam);
    t = Micros() - t0;
  }
  return Median(each);
}

const trv::WindowSlot* SlotOf(const trv::SharedBlock* b, HWND hwnd) {
  for (int n = 0; n < trv::kSlotCount; ++n)
    if (b->slots[n].hwnd == uint32_t(UINT_PTR(hwnd))) return &b->slots[n];
  return nullptr;
}

struct Library {
  HMODULE module = nullptr;
  trv::hookexports::InstallMsgHooksFn install = nullptr;
  trv::hookexports::ReleaseMsgHooksFn release = nullptr;
  HOOKPROC getMsg = nullptr;
  void** nextHook = nullptr;  // its import of CallNextHookEx
  void* realNextHook = nullptr;

  bool Load(const char* path) {
    module = LoadLibraryA(path);
    if (!module) return false;
    install = trv::hookexports::Bind(module, trv::hookexports::kInstallMsgHooks);
    release = trv::hookexports::Bind(module, trv::hookexports::kReleaseMsgHooks);
    getMsg = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(module, trv::hookexports::kGetMsgProc)));
    nextHook = bench::ImportSlot(module, "user32.dll", "CallNextHookEx");
    return install && release && getMsg && nextHook;
  }
};

// Microseconds per WM_NCMOUSEMOVE taken from the queue, the library's
// get-message procedure called directly (its call to the next hook cut): the
// pointer goes from one button to the other on every message, so each one
// moves the hot state and redraws two buttons where the library tracks it.
double HoverCost(Library& lib, HWND hwnd, const POINT (&at)[2], int count) {
  bench::CutNextHook(lib.nextHook, &lib.realNextHook, true);
  std::vector<double> each(count);
  for (int i = 0; i < count; ++i) {
    POINT pt = at[i % 2];
    MSG msg = {hwnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(WORD(pt.x), WORD(pt.y)), GetTickCount(), pt};
    double t0 = Micros();
    lib.getMsg(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
    each[i] = Micros() - t0;
  }
  bench::CutNextHook(lib.nextHook, &lib.realNextHook, false);
  return Median(each);
}

// Microseconds from a change of the window's width (by 4 pixels, to and fro)
// to its frame repainted: the resize's own messages, where the library lays
// the buttons out and probes the caption end again, and the first WM_NCPAINT.
double ResizeCost(HWND hwnd, int count) {
  std::vector<double> each(count);
  for (int i = 0; i < count; ++i) {
    int width = kWidth + (i % 2 ? 0 : 4);
    double t0 = Micros();
    SetWindowPos(hwnd, nullptr, 0, 0, width, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    each[i] = Micros() - t0;
    Pump();
  }
  SetWindowPos(hwnd, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  return Median(each);
}

// A hit test costs Wine's round trip and little else: its ratio sits near
// 1.0, and only a longer median per side keeps the server's jitter out of
// the spread.
constexpr int kHitTestBatches = 4;

struct Round {
  double wine = 0, classic = 0, themed = 0, hitTestNull = 0, hitTestOurs = 0;
  double resizeNull = 0, resizeOurs = 0, hoverNull = 0, hoverOurs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return scn::Fail("usage: button_paint_bench <NullHook.dll> [--dll PATH] [--rounds N] [--batch N]");
  const char* dllPath = "C:\\Trevalis\\TrevixH.dll";
  int rounds = 24, batch = 30;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--dll")) dllPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(2, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--batch")) batch = std::max(1, std::atoi(argv[i + 1]));
  }
  HANDLE mapping;
  trv::SharedBlock* block = hk::CreateBlock(&mapping);
  if (!block) return scn::Fail("bench: cannot create the shared block");
  // The icon files Trevix puts into the image areas at its start.
  trv::ReadIconFile("C:\\Trevalis\\favorite.ico", block->buttonImages[trv::IMG_FAVORITES], trv::kImageAreaSize);
  trv::ReadIconFile("C:\\Trevalis\\recent.ico", block->buttonImages[trv::IMG_RECENT], trv::kImageAreaSize);
  // A themed host has the theme library loaded before the hook library attaches.
  bool themeLoaded = LoadLibraryA("uxtheme.dll") != nullptr;
  Library ours, null;
  if (!ours.Load(dllPath)) return scn::Fail("bench: cannot load %s with its exports", dllPath);
  if (!null.Load(argv[1])) return scn::Fail("bench: cannot load %s with its exports", argv[1]);

  HWND dialog = hk::CreateFileDialogLookalike("Benchmark dialog", kWidth, kHeight);
  if (!dialog) return scn::Fail("bench: cannot create the dialog");
  UpdateWindow(dialog);
  Pump();
  RECT wr;
  GetWindowRect(dialog, &wr);
  LPARAM captionPoint = MAKELPARAM(WORD(wr.left + kWidth / 2), WORD(wr.top + 14));

  std::vector<Round> r(rounds);
  bool themedDrawn = true;
  int buttons = 0;
  POINT hoverAt[2] = {};
  for (int round = 0; round < rounds; ++round) {
    for (int side = 0; side < 2; ++side) {
      bool baseline = (side == 0) == BaselineFirst(round);
      Library& lib = baseline ? null : ours;
      if (!lib.install(lib.module, 0)) return scn::Fail("bench: InstallMsgHooks returned null");
      if (baseline) {
        SendMessageA(dialog, WM_NCPAINT, 1, 0);
        r[round].wine = MessageCost(dialog, WM_NCPAINT, 0, batch);
        r[round].hitTestNull = MessageCost(dialog, WM_NCHITTEST, captionPoint, kHitTestBatches * batch);
        r[round].resizeNull = ResizeCost(dialog, batch);
      } else {
        // Classic and themed in turns, too.
        for (int pass = 0; pass < 2; ++pass) {
          bool themed = (pass == 0) == (round % 4 < 2);
          block->bNoXpStyle = themed ? 0 : 1;
          SendMessageA(dialog, WM_NCPAINT, 1, 0);  // lays the buttons out (and probes the caption end)
          const trv::WindowSlot* s = SlotOf(block, dialog);
          if (!s || !s->active) return scn::Fail("bench: the dialog did not get its buttons");
          buttons = 0;
          for (int i = 0; i < 4; ++i) buttons += s->btnKind[i] != 0;
          if (themed && s->rcButton[0].right - s->rcButton[0].left != GetSystemMetrics(SM_CXSIZE) - 4)
            themedDrawn = false;
          (themed ? r[round].themed : r[round].classic) = MessageCost(dialog, WM_NCPAINT, 0, batch);
        }
        r[round].hitTestOurs = MessageCost(dialog, WM_NCHITTEST, captionPoint, kHitTestBatches * batch);
        block->bNoXpStyle = 0;  // as a themed program has it
        r[round].resizeOurs = ResizeCost(dialog, batch);
        SendMessageA(dialog, WM_NCPAINT, 1, 0);
        const trv::WindowSlot* s = SlotOf(block, dialog);
        if (!s || !s->active) return scn::Fail("bench: the dialog lost its buttons");
        for (int i = 0; i < 2; ++i)
          hoverAt[i] = {wr.left + (s->rcButton[i].left + s->rcButton[i].right) / 2,
                        wr.top + (s->rcButton[i].top + s->rcButton[i].bottom) / 2};
        // Both procedures while ours is installed (it acts only then), in turns.
        for (int k = 0; k < 2; ++k) {
          bool nullFirst = (k == 0) == BaselineFirst(round);
          (nullFirst ? r[round].hoverNull : r[round].hoverOurs) =
              HoverCost(nullFirst ? null : ours, dialog, hoverAt, batch);
        }
      }
      lib.release();
      Pump();
    }
  }

  std::vector<double> wine, classic, themed, hitNull, hitOurs, resizeNull, resizeAdded, hover;
  for (const Round& x : r) {
    wine.push_back(x.wine);
    classic.push_back(x.classic - x.wine);
    themed.push_back(x.themed - x.wine);
    hitNull.push_back(x.hitTestNull);
    hitOurs.push_back(x.hitTestOurs);
    resizeNull.push_back(x.resizeNull);
    resizeAdded.push_back(x.resizeOurs - x.resizeNull);
    hover.push_back(x.hoverOurs - x.hoverNull);
  }
  std::printf("Title-bar buttons on a %ld-pixel-wide dialog (%d buttons), per WM_NCPAINT,\n", wr.right - wr.left,
              buttons);
  std::printf("median of %d rounds of %d messages, each library's hooks installed in turn:\n", rounds, batch);
  std::printf("  Wine's own frame repaint (do-nothing hooks)  %8.1f us\n", Median(wine));
  std::printf("  the buttons add, classic                     %8.1f us\n", Median(classic));
  if (themedDrawn)
    std::printf("  the buttons add, themed                      %8.1f us\n", Median(themed));
  else
    std::printf("  themed drawing not available (%s)\n", themeLoaded ? "no active visual style" : "no theme library");
  std::printf("  WM_NCHITTEST on the caption (about ten probe the caption end when the width changes):\n"
              "  %.1f us with the do-nothing hooks, %.1f us with TrevixH's\n", Median(hitNull), Median(hitOurs));
  std::printf("  a width change and the first WM_NCPAINT: %.1f us with the do-nothing hooks, TrevixH's add %.1f us\n",
              Median(resizeNull), Median(resizeAdded));
  std::printf("  WM_NCMOUSEMOVE from button to button (the hot one redrawn): %.1f us added\n", Median(hover));
  PrintFigure("ncpaint_classic", classic, wine, "us", rounds);
  if (themedDrawn) {
    PrintFigure("ncpaint_themed", themed, wine, "us", rounds);
    // Hot tracking belongs to themed drawing only.
    PrintFigure("hover_buttons", hover, wine, "us", rounds);
  }
  PrintFigure("nchittest", hitOurs, hitNull, "us", rounds);
  PrintFigure("ncpaint_first_after_resize", resizeAdded, resizeNull, "us", rounds);
  DestroyWindow(dialog);
  return 0;
}
