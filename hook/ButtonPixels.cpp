// Title-bar button pixels kept per process: a classic button's finished image
// (face and icon) and an icon's premultiplied image to lay over a themed face.
// DrawIconEx of an alpha icon costs 150-200 us under Wine, and a repaint has
// four; putting kept pixels back costs a few. Entries are claimed lock-free
// with an interlocked exchange and only for what is drawn; their pixels stay
// on the process heap until detach. A thread that finds no free entry, or
// one being made, draws the old way.
#include <cstring>

#include "Hook.h"
#include "MemoryCanvas.h"
#include "PixelBlend.h"

namespace {

constexpr int kClassicEntries = 12;
constexpr int kIconEntries = 8;
constexpr int kMaxEdge = 64;
enum : LONG { kEmpty, kBuilding, kReady, kMissing };

// Everything a classic button's pixels depend on but the system colours,
// which WM_SYSCOLORCHANGE covers. Compared with memcmp: built zeroed.
struct ClassicKey {
  HICON icon;
  int32_t width, height, iconSize, iconX, iconY, pressed;
};

struct ClassicEntry {
  volatile LONG state;
  LONG generation;  // of the system colours it was drawn with
  ClassicKey key;
  uint8_t* bits;
};

struct IconEntry {
  volatile LONG state;
  HICON icon;
  int size;
  uint8_t* bits;
};

ClassicEntry g_classic[kClassicEntries];
IconEntry g_icons[kIconEntries];
volatile LONG g_colourGeneration;
volatile LONG g_screenBits;  // 0: not asked yet

bool DrawIconOn(const MemoryCanvas& canvas, HICON icon, int x, int y) {
  return DrawIconEx(canvas.mem, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL) != FALSE;
}

// The button as DrawFrameControl and DrawIconEx make it on the window.
bool RenderClassic(const ClassicKey& k, uint8_t* out) {
  MemoryCanvas canvas;
  if (!canvas.Make(k.width, k.height)) return false;
  RECT r = {0, 0, k.width, k.height};
  bool drawn = DrawFrameControl(canvas.mem, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (k.pressed ? DFCS_PUSHED : 0)) != FALSE;
  if (drawn && k.icon) drawn = DrawIconOn(canvas, k.icon, k.iconX, k.iconY);
  GdiFlush();
  if (drawn) std::memcpy(out, canvas.bits, size_t(k.width) * k.height * 4);
  canvas.Free();
  return drawn;
}

void Publish(ClassicEntry* e, LONG generation) {
  bool drawn = RenderClassic(e->key, e->bits);
  e->generation = generation;
  InterlockedExchange(&e->state, drawn ? kReady : kMissing);
}

// A ready entry for the key, made when there is none; null when the caller must draw.
const ClassicEntry* ClassicFor(const ClassicKey& key) {
  LONG generation = g_colourGeneration;
  for (ClassicEntry& e : g_classic) {
    LONG s = e.state;
    if ((s != kReady && s != kMissing) || std::memcmp(&e.key, &key, sizeof key) != 0) continue;
    if (e.generation != generation) {
      // Drawn with earlier colours: drawn again in place, by one thread.
      if (InterlockedCompareExchange(&e.state, kBuilding, s) != s) return nullptr;
      Publish(&e, generation);
      s = e.state;
    }
    return s == kReady ? &e : nullptr;
  }
  for (ClassicEntry& e : g_classic) {
    if (InterlockedCompareExchange(&e.state, kBuilding, kEmpty) != kEmpty) continue;
    e.key = key;
    e.bits = NewPixels(key.width, key.height);
    if (!e.bits) {
      InterlockedExchange(&e.state, kEmpty);
      return nullptr;
    }
    Publish(&e, generation);
    return e.state == kReady ? &e : nullptr;
  }
  return nullptr;
}

// The icon drawn on black and on white gives its premultiplied image; kept
// only when laying that over a test pattern gives exactly what DrawIconEx
// gives there, so that a laid icon looks the same as a drawn one.
bool RenderIcon(HICON icon, int size, uint8_t* out) {
  MemoryCanvas canvas;
  if (!canvas.Make(size, size)) return false;
  int pixels = size * size;
  size_t bytes = size_t(pixels) * 4;
  std::memset(canvas.bits, 0, bytes);
  bool fits = DrawIconOn(canvas, icon, 0, 0);
  GdiFlush();
  std::memcpy(out, canvas.bits, bytes);
  std::memset(canvas.bits, 0xFF, bytes);
  fits = fits && DrawIconOn(canvas, icon, 0, 0);
  GdiFlush();
  trv::PremultipliedFromTwo(out, canvas.bits, out, pixels);
  trv::FillTestPattern(canvas.bits, pixels);
  fits = fits && DrawIconOn(canvas, icon, 0, 0);
  GdiFlush();
  fits = fits && trv::LaysOverAsDrawn(out, canvas.bits, pixels);
  canvas.Free();
  return fits;
}

const uint8_t* IconPixels(HICON icon, int size) {
  for (IconEntry& e : g_icons)
    if (e.state == kReady || e.state == kMissing)
      if (e.icon == icon && e.size == size) return e.state == kReady ? e.bits : nullptr;
  for (IconEntry& e : g_icons) {
    if (InterlockedCompareExchange(&e.state, kBuilding, kEmpty) != kEmpty) continue;
    e.icon = icon;
    e.size = size;
    e.bits = NewPixels(size, size);
    if (!e.bits) {
      InterlockedExchange(&e.state, kEmpty);
      return nullptr;
    }
    bool fits = RenderIcon(icon, size, e.bits);
    InterlockedExchange(&e.state, fits ? kReady : kMissing);
    return fits ? e.bits : nullptr;
  }
  return nullptr;
}

}  // namespace

// A window DC has the screen's depth: asked once (GetDeviceCaps takes about
// 75 us on a window DC under Wine) and again after a display change.
bool KeepsButtonPixels(HDC dc) {
  LONG bits = g_screenBits;
  if (bits == 0) {
    bits = GetDeviceCaps(dc, BITSPIXEL);
    InterlockedExchange(&g_screenBits, bits);
  }
  return bits == 32 && (DcLayout(dc) & LAYOUT_RTL) == 0;
}

bool PaintKeptClassicButton(HDC dc, const RECT& r, bool pressed, const PlacedIcon& icon) {
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width < 1 || height < 1 || width > kMaxEdge || height > kMaxEdge) return false;
  ClassicKey key;
  std::memset(&key, 0, sizeof key);
  key.icon = icon.icon;
  key.width = width;
  key.height = height;
  key.pressed = pressed ? 1 : 0;
  if (icon.icon) {
    key.iconSize = icon.size;
    key.iconX = icon.x - r.left;
    key.iconY = icon.y - r.top;
  }
  const ClassicEntry* e = ClassicFor(key);
  if (!e) return false;
  BITMAPINFO bi = Bottom32Info(width, height);
  return SetDIBitsToDevice(dc, r.left, r.top, width, height, 0, 0, 0, height, e->bits, &bi, DIB_RGB_COLORS) ==
         height;
}

bool LayKeptIcon(uint8_t* bits, int width, int height, int x, int y, const PlacedIcon& icon) {
  if (!icon.icon || icon.size < 1 || icon.size > kMaxEdge) return false;
  // Bottom-up rows: the icon's top row y is stored height - 1 - y rows in.
  int row = height - y - icon.size;
  if (x < 0 || row < 0 || x > width - icon.size || y < 0) return false;
  const uint8_t* image = IconPixels(icon.icon, icon.size);
  return image && trv::LayOverAt(bits, width, height, image, icon.size, icon.size, x, row);
}

void ForgetClassicButtons() { InterlockedIncrement(&g_colourGeneration); }

void ForgetScreenDepth() { InterlockedExchange(&g_screenBits, 0); }

void FreeButtonPixels() {
  for (ClassicEntry& e : g_classic) {
    FreePixels(&e.bits);
    e.state = kEmpty;
  }
  for (IconEntry& e : g_icons) {
    FreePixels(&e.bits);
    e.state = kEmpty;
  }
}
