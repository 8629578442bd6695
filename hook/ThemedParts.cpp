// Themed caption-button parts (the minimise-button face, the header pin),
// drawn once per process for each state and size and kept as premultiplied
// pixels on the process heap until detach (a DIB section apiece would take a
// whole page of memory for a few hundred bytes): DrawThemeBackground takes over a
// millisecond a part under Wine, laying a kept image over the caption a few
// microseconds. Lock-free: an entry is claimed with an interlocked exchange,
// and a thread that finds none free draws the old way.
#include <cstring>

#include "Hook.h"
#include "PixelBlend.h"
#include "Theme.h"

namespace {

constexpr int kEntries = 12;
constexpr int kMaxEdge = 64;
enum : LONG { kEmpty, kBuilding, kReady, kMissing };

struct Entry {
  volatile LONG state;
  LONG generation;  // of the theme it was drawn under
  const wchar_t* themeClass;
  int part, partState, width, height;
  uint8_t* bits;
};

Entry g_entries[kEntries];
volatile LONG g_generation;

HBITMAP NewDib(int width, int height, uint8_t** bits) {
  BITMAPINFO bi;
  std::memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;  // bottom-up, as the caption copies are
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  *bits = static_cast<uint8_t*>(p);
  return dib;
}

// Draws the part on black and on white; true when the theme has it.
bool Render(Entry* e, HWND hwnd) {
  HTHEMEDATA theme = ThemeOpen(hwnd, e->themeClass);
  if (!theme) return false;
  int pixels = e->width * e->height;
  uint8_t *black = nullptr, *white = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP onBlack = NewDib(e->width, e->height, &black), onWhite = NewDib(e->width, e->height, &white);
  bool drawn = false;
  if (mem && black && white) {
    std::memset(black, 0, size_t(pixels) * 4);
    std::memset(white, 0xFF, size_t(pixels) * 4);
    RECT r = {0, 0, e->width, e->height};
    HGDIOBJ old = SelectObject(mem, onBlack);
    drawn = ThemeDrawBackground(theme, mem, e->part, e->partState, &r);
    SelectObject(mem, onWhite);
    drawn = drawn && ThemeDrawBackground(theme, mem, e->part, e->partState, &r);
    SelectObject(mem, old);
    GdiFlush();
    if (drawn) trv::PremultipliedFromTwo(black, white, e->bits, pixels);
  }
  if (onBlack) DeleteObject(onBlack);
  if (onWhite) DeleteObject(onWhite);
  if (mem) DeleteDC(mem);
  ThemeClose(theme);
  return drawn;
}

bool SameKey(const Entry& e, const wchar_t* themeClass, int part, int state, int width, int height) {
  return e.themeClass == themeClass && e.part == part && e.partState == state && e.width == width &&
         e.height == height;
}

// Draws a claimed entry and makes it visible to every thread.
PartImage Publish(Entry* e, HWND hwnd, LONG generation, const uint8_t** bits) {
  bool drawn = Render(e, hwnd);
  e->generation = generation;
  InterlockedExchange(&e->state, drawn ? kReady : kMissing);
  *bits = e->bits;
  return drawn ? PartImage::kReady : PartImage::kMissing;
}

}  // namespace

PartImage ThemedPart(HWND hwnd, const wchar_t* themeClass, int part, int state, int width, int height,
                     const uint8_t** bits) {
  *bits = nullptr;
  if (width < 1 || height < 1 || width > kMaxEdge || height > kMaxEdge) return PartImage::kUncached;
  LONG generation = g_generation;
  for (Entry& e : g_entries) {
    LONG s = e.state;
    if ((s != kReady && s != kMissing) || !SameKey(e, themeClass, part, state, width, height)) continue;
    if (e.generation == generation) {
      *bits = e.bits;
      return s == kReady ? PartImage::kReady : PartImage::kMissing;
    }
    // Drawn under an earlier theme: drawn again in place, by one thread.
    if (InterlockedCompareExchange(&e.state, kBuilding, s) != s) return PartImage::kUncached;
    return Publish(&e, hwnd, generation, bits);
  }
  for (Entry& e : g_entries) {
    if (InterlockedCompareExchange(&e.state, kBuilding, kEmpty) != kEmpty) continue;
    e.themeClass = themeClass;
    e.part = part;
    e.partState = state;
    e.width = width;
    e.height = height;
    e.bits = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(width) * height * 4));
    if (!e.bits) {
      InterlockedExchange(&e.state, kEmpty);
      return PartImage::kUncached;
    }
    return Publish(&e, hwnd, generation, bits);
  }
  return PartImage::kUncached;
}

void ForgetThemedParts() { InterlockedIncrement(&g_generation); }

void FreeThemedParts() {
  for (Entry& e : g_entries) {
    if (e.bits) HeapFree(GetProcessHeap(), 0, e.bits);
    e.bits = nullptr;
    e.state = kEmpty;
  }
}
