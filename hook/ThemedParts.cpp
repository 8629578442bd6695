// Themed caption-button parts (the minimise-button face, the header pin),
// drawn once per process for each state and size and kept as premultiplied
// pixels on the process heap until detach: DrawThemeBackground takes over a
// millisecond a part under Wine, laying a kept image over the caption a few
// microseconds. Lock-free: an entry is claimed with an interlocked exchange,
// and a thread that finds none free draws the old way.
#include <cstring>

#include "Hook.h"
#include "MemoryCanvas.h"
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

// Draws the part on black and on white; true when the theme has it.
bool Render(Entry* e, HWND hwnd) {
  HTHEMEDATA theme = ThemeOpen(hwnd, e->themeClass);
  if (!theme) return false;
  int pixels = e->width * e->height;
  MemoryCanvas onBlack, onWhite;
  bool drawn = false;
  if (onBlack.Make(e->width, e->height) && onWhite.Make(e->width, e->height)) {
    std::memset(onBlack.bits, 0, size_t(pixels) * 4);
    std::memset(onWhite.bits, 0xFF, size_t(pixels) * 4);
    RECT r = {0, 0, e->width, e->height};
    drawn = ThemeDrawBackground(theme, onBlack.mem, e->part, e->partState, &r) &&
            ThemeDrawBackground(theme, onWhite.mem, e->part, e->partState, &r);
    GdiFlush();
    if (drawn) trv::PremultipliedFromTwo(onBlack.bits, onWhite.bits, e->bits, pixels);
  }
  onBlack.Free();
  onWhite.Free();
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
    e.bits = NewPixels(width, height);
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
    FreePixels(&e.bits);
    e.state = kEmpty;
  }
}
