// Benchmark: what the title-bar buttons add to a frame repaint. An
// 800-pixel-wide dialog that the hook library takes for a file dialog (four
// buttons) gets WM_NCPAINT sent again and again, first without the hooks
// (Wine's own frame repaint), then with them, in classic and themed drawing.
// Each WM_NCPAINT makes the library lay the buttons out and paint them (the
// caption end is probed again only when the window's width or style changed).
// Prints figures (and FIGURE lines for the benchmark table); fails only when
// it cannot run.
//   bench_button_paint [--dll PATH] [--rounds N]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "IconFile.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

constexpr int kBatches = 7;
constexpr int kWidth = 800, kHeight = 560;

// The controls by which a "#32770" window counts as a standard file dialog.
const int kFileDialogIds[] = {1090, 1136, 1089, 1137, 1091, 1148};

HWND CreateFileDialogLookalike() {
  HWND dialog = CreateWindowExA(0, "#32770", "Benchmark dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                                40, 40, kWidth, kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!dialog) return nullptr;
  int y = 10;
  for (int id : kFileDialogIds) {
    const char* cls = (id == 1136 || id == 1137 || id == 1148) ? "ComboBox" : "Static";
    CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 10, y, 200, 20, dialog, HMENU(UINT_PTR(id)), nullptr, nullptr);
    y += 30;
  }
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  return dialog;
}

void Pump(DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < ms) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
}

// Microseconds per message sent: the median of kBatches batches.
double MessageCost(HWND hwnd, UINT msg, LPARAM lParam, int rounds) {
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  double batch[kBatches];
  for (int k = 0; k < kBatches; ++k) {
    QueryPerformanceCounter(&a);
    for (int i = 0; i < rounds; ++i) SendMessageA(hwnd, msg, msg == WM_NCPAINT ? 1 : 0, lParam);
    QueryPerformanceCounter(&b);
    batch[k] = double(b.QuadPart - a.QuadPart) * 1e6 / double(freq.QuadPart) / rounds;
    Pump(20);
  }
  std::sort(batch, batch + kBatches);
  return batch[kBatches / 2];
}

const trv::WindowSlot* SlotOf(const trv::SharedBlock* b, HWND hwnd) {
  for (int n = 0; n < trv::kSlotCount; ++n)
    if (b->slots[n].hwnd == uint32_t(UINT_PTR(hwnd))) return &b->slots[n];
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dllPath = "C:\\Trevalis\\TrevixH.dll";
  int rounds = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--dll")) dllPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  HANDLE mapping;
  trv::SharedBlock* block = hk::CreateBlock(&mapping);
  if (!block) return scn::Fail("bench: cannot create the shared block");
  // The icon files Trevix puts into the image areas at its start.
  trv::ReadIconFile("C:\\Trevalis\\favorite.ico", block->buttonImages[trv::IMG_FAVORITES], trv::kImageAreaSize);
  trv::ReadIconFile("C:\\Trevalis\\recent.ico", block->buttonImages[trv::IMG_RECENT], trv::kImageAreaSize);
  // A themed host has the theme library loaded before the hook library attaches.
  bool themeLoaded = LoadLibraryA("uxtheme.dll") != nullptr;
  HMODULE dll = LoadLibraryA(dllPath);
  if (!dll) return scn::Fail("bench: cannot load %s", dllPath);
  auto install = reinterpret_cast<hk::InstallFn>(reinterpret_cast<void*>(GetProcAddress(dll, "InstallMsgHooks")));
  auto release = reinterpret_cast<hk::ReleaseFn>(reinterpret_cast<void*>(GetProcAddress(dll, "ReleaseMsgHooks")));
  if (!install || !release) return scn::Fail("bench: exports missing");

  HWND dialog = CreateFileDialogLookalike();
  if (!dialog) return scn::Fail("bench: cannot create the dialog");
  Pump(300);
  RECT wr;
  GetWindowRect(dialog, &wr);
  double wine = MessageCost(dialog, WM_NCPAINT, 0, rounds);
  LPARAM captionPoint = MAKELPARAM(WORD(wr.left + kWidth / 2), WORD(wr.top + 14));
  double hitTest = MessageCost(dialog, WM_NCHITTEST, captionPoint, rounds);

  if (!install(dll, 0)) return scn::Fail("bench: InstallMsgHooks returned null");
  SendMessageA(dialog, WM_NCPAINT, 1, 0);
  const trv::WindowSlot* s = SlotOf(block, dialog);
  if (!s || !s->active) return scn::Fail("bench: the dialog did not get its buttons");
  double hitTestHooked = MessageCost(dialog, WM_NCHITTEST, captionPoint, rounds);
  int buttons = 0;
  for (int i = 0; i < 4; ++i) buttons += s->btnKind[i] != 0;

  std::printf("Title-bar buttons on a %ld-pixel-wide dialog (%d buttons), per WM_NCPAINT,\n",
              wr.right - wr.left, buttons);
  std::printf("median of %d batches of %d:\n", kBatches, rounds);
  std::printf("  Wine's own frame repaint       %8.1f us\n", wine);
  std::printf("  (probing the caption end takes about ten WM_NCHITTEST, each %.1f us,\n"
              "   %.1f us while the hooks are installed)\n", hitTest, hitTestHooked);
  for (int themed = 0; themed < 2; ++themed) {
    block->bNoXpStyle = themed ? 0 : 1;
    SendMessageA(dialog, WM_NCPAINT, 1, 0);
    bool isThemed = s->rcButton[0].right - s->rcButton[0].left == GetSystemMetrics(SM_CXSIZE) - 4;
    if (themed && !isThemed) {
      std::printf("  themed drawing                 not available (%s)\n",
                  themeLoaded ? "no active visual style" : "no theme library");
      break;
    }
    double with = MessageCost(dialog, WM_NCPAINT, 0, rounds);
    std::printf("  with the buttons, %-8s     %8.1f us: the buttons add %.1f us, %.2f x Wine's repaint\n",
                themed ? "themed" : "classic", with, with - wine, (with - wine) / wine);
    // For the benchmark table: what the buttons add, against Wine's repaint.
    std::printf("FIGURE ncpaint_%s %.1f %.1f us\n", themed ? "themed" : "classic", with - wine, wine);
  }
  release();
  DestroyWindow(dialog);
  return 0;
}
