// Title-bar buttons: layout, painting into the non-client area and the mouse
// state machine. Runs on the thread that owns the window.
#include <cstring>

#include "ButtonImage.h"
#include "ButtonLayout.h"
#include "GlyphErase.h"
#include "Hook.h"
#include "MemoryCanvas.h"
#include "PixelBlend.h"
#include "Theme.h"

using namespace trv;

namespace {

constexpr int kPressExpiryMs = 100;
constexpr int kIconBase = 1000;
constexpr int kThemePartMinButton = 15;  // WP_MINBUTTON of class "window"
constexpr int kThemePartHeaderPin = 3;   // EBP_HEADERPIN of class "EXPLORERBAR"

bool DrawThemed() { return g_block && !g_block->bNoXpStyle && Themed(); }

RECT ToRect(const Rect32& r) { return {r.left, r.top, r.right, r.bottom}; }

bool IsToggle(uint8_t kind) { return kind == BTN_TOPMOST || kind == BTN_ROLLUP; }
bool IsMenuButton(uint8_t kind) { return kind == BTN_FAVORITES || kind == BTN_RECENT; }

// Counted by many processes at once, so interlocked (the field is aligned);
// a junk count only wraps.
volatile LONG* BusyCount() { return reinterpret_cast<volatile LONG*>(&g_block->busyCount); }
void RaiseBusy() { InterlockedIncrement(BusyCount()); }
void LowerBusy() { InterlockedDecrement(BusyCount()); }

struct HitProbeContext {
  HWND hwnd;
  int y;
};

int HitTestAt(void* context, int x) {
  auto* c = static_cast<HitProbeContext*>(context);
  return int(SendMessageA(c->hwnd, WM_NCHITTEST, 0, MAKELPARAM(WORD(x), WORD(c->y))));
}

// What the caption end depends on. Probing it costs about ten WM_NCHITTEST
// (each a quarter of a millisecond under Wine), so a repaint of a window
// whose width, styles and margin settings are unchanged reuses the last result.
struct MarginKey {
  uint32_t hwnd;
  int32_t width;
  LONG style, exStyle;
  int32_t pixelsLeft, maxPixelsLeft, captionButton;
};

struct MeasuredMargin {
  MarginKey key;
  int32_t margin;
};

// Per process, by slot number; a slot's windows all belong to this process.
// Slots that share an entry only cost a new probe. Kept small: every hooked
// process carries it.
constexpr int kMeasuredEntries = 12;
MeasuredMargin g_measured[kMeasuredEntries];

MarginKey MarginKeyOf(const WindowSlot* s, HWND hwnd) {
  MarginKey k;
  std::memset(&k, 0, sizeof k);  // compared with memcmp: no stray padding
  k.hwnd = s->hwnd;
  k.width = s->rcWindow.right - s->rcWindow.left;
  k.style = GetWindowLongA(hwnd, GWL_STYLE);
  k.exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  k.pixelsLeft = g_block->nPixelsLeft;
  k.maxPixelsLeft = g_block->nMaxPixelsLeft;
  k.captionButton = GetSystemMetrics(SM_CXSIZE);
  return k;
}

MeasuredMargin* MeasuredOf(const WindowSlot* s) {
  ptrdiff_t n = s - g_block->slots;
  return n >= 0 && n < kSlotCount ? &g_measured[n % kMeasuredEntries] : nullptr;
}

void ProbeRightMargin(WindowSlot* s, HWND hwnd) {
  const Rect32& w = s->rcWindow;
  HitProbeContext context{hwnd, w.top + 14};
  int captionEnd = 0;
  if (!FindCaptionEnd({HitTestAt, &context, w.left, w.right}, &captionEnd)) return;
  WINDOWPLACEMENT wp;
  wp.length = sizeof(wp);
  bool maximized = GetWindowPlacement(hwnd, &wp) && wp.showCmd == SW_SHOWMAXIMIZED;
  s->nRightMargin = RightMarginFor(w.left, w.right, captionEnd, g_block->nPixelsLeft, maximized,
                                   g_block->nMaxPixelsLeft);
}

void MeasureRightMargin(WindowSlot* s, HWND hwnd) {
  MeasuredMargin* last = MeasuredOf(s);
  MarginKey key = MarginKeyOf(s, hwnd);
  if (last && last->margin != 0 && std::memcmp(&last->key, &key, sizeof key) == 0) {
    s->nRightMargin = last->margin;
    return;
  }
  ProbeRightMargin(s, hwnd);
  if (!last) return;
  last->key = key;
  last->margin = s->nRightMargin;  // 0 (not found) is probed again next time
}

const wchar_t kWindowTheme[] = L"window";
const wchar_t kExplorerBarTheme[] = L"EXPLORERBAR";

// What a themed face's state depends on, found once for all buttons of a paint.
struct PaintContext {
  bool foreground;
  bool cursorKnown;
  POINT cursor;  // window coordinates
};

bool OnAButton(const WindowSlot* s, int x, int y) {
  for (int i = 0; i < kButtonCount; ++i)
    if (s->btnKind[i] != BTN_NONE && RectHolds(s->rcButton[i], x, y)) return true;
  return false;
}

// Only themed faces use it. GetCursorPos asks the display under Wine (about
// 200 us), so it is asked only when the last message this thread took was
// over a button; a cursor that came onto one without a message to this
// thread (a window moved under it) shows hot with the next mouse move.
PaintContext ContextFor(const WindowSlot* s, HWND hwnd) {
  PaintContext c = {};
  if (!DrawThemed()) return c;
  c.foreground = GetForegroundWindow() == hwnd;
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return c;
  DWORD last = GetMessagePos();
  if (!OnAButton(s, short(LOWORD(last)) - wr.left, short(HIWORD(last)) - wr.top)) return c;
  POINT cursor;
  c.cursorKnown = GetCursorPos(&cursor) != FALSE;
  if (c.cursorKnown) c.cursor = {cursor.x - wr.left, cursor.y - wr.top};
  return c;
}

int FaceState(const RECT& r, bool pressed, const PaintContext& c) {
  if (pressed) return 3;
  if (c.cursorKnown && PtInRect(&r, c.cursor)) return 2;
  return c.foreground ? 1 : 5;
}

int PinState(bool pressed) { return pressed ? 4 : 1; }

// One buffer per process, kept between paints (a memory DC and a DIB cost
// about 70 us to make under Wine); a thread that finds it in use makes its own.
MemoryCanvas g_compose;
volatile LONG g_composeInUse;

// A copy of the window's pixels under r, to draw on in memory.
class CaptionCopy {
 public:
  CaptionCopy(HDC dc, const RECT& r) : shared_(InterlockedCompareExchange(&g_composeInUse, 1, 0) == 0) {
    int w = r.right - r.left, h = r.bottom - r.top;
    buffer_ = shared_ ? &g_compose : &own_;
    if (buffer_->w != w || buffer_->h != h || !buffer_->bits) buffer_->Make(w, h);
    if (!buffer_->bits) return;
    BitBlt(buffer_->mem, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
    GdiFlush();
  }
  ~CaptionCopy() {
    own_.Free();
    if (shared_) InterlockedExchange(&g_composeInUse, 0);
  }
  CaptionCopy(const CaptionCopy&) = delete;
  CaptionCopy& operator=(const CaptionCopy&) = delete;

  uint8_t* bits() const { return buffer_->bits; }
  HDC mem() const { return buffer_->mem; }
  int w() const { return buffer_->w; }
  int h() const { return buffer_->h; }
  void PutBack(HDC dc, const RECT& r) { BitBlt(dc, r.left, r.top, w(), h(), mem(), 0, 0, SRCCOPY); }

 private:
  bool shared_;
  MemoryCanvas own_;
  MemoryCanvas* buffer_;
};

// The theme paints a minimise button over the copy, which loses its glyph.
void DrawFaceDirectly(HWND hwnd, CaptionCopy& copy, int state, bool* drawn) {
  HTHEMEDATA theme = ThemeOpen(hwnd, kWindowTheme);
  RECT local = {0, 0, copy.w(), copy.h()};
  *drawn = theme && ThemeDrawBackground(theme, copy.mem(), kThemePartMinButton, state, &local);
  ThemeClose(theme);
  if (*drawn) GdiFlush();
}

bool DrawPinDirectly(HWND hwnd, HDC dc, const RECT& r, bool pressed) {
  HTHEMEDATA theme = ThemeOpen(hwnd, kExplorerBarTheme);
  if (!theme) return false;
  bool drawn = ThemeDrawBackground(theme, dc, kThemePartHeaderPin, PinState(pressed), &r);
  ThemeClose(theme);
  return drawn;
}

// The face of a themed button over the caption, and for stay-on-top the pin
// over it, else the kept icon (when there is one); true when the pin or the
// icon was drawn (else the caller draws the button's image). The parts come
// from the per-process images where there is room.
bool DrawThemedButton(HWND hwnd, HDC dc, const RECT& r, bool pressed, bool pin, const PaintContext& context,
                      const PlacedIcon* keptIcon) {
  CaptionCopy copy(dc, r);
  if (!copy.bits()) return false;
  const uint8_t* part = nullptr;
  bool faceDrawn = false;
  switch (ThemedPart(hwnd, kWindowTheme, kThemePartMinButton, FaceState(r, pressed, context), copy.w(), copy.h(), &part)) {
    case PartImage::kReady:
      LayOver(copy.bits(), part, copy.w() * copy.h());
      faceDrawn = true;
      break;
    case PartImage::kMissing:
      break;
    case PartImage::kUncached:
      DrawFaceDirectly(hwnd, copy, FaceState(r, pressed, context), &faceDrawn);
      break;
  }
  if (faceDrawn) EraseGlyph(copy.bits(), copy.w(), copy.h());
  if (pin) {
    switch (ThemedPart(hwnd, kExplorerBarTheme, kThemePartHeaderPin, PinState(pressed), copy.w(), copy.h(), &part)) {
      case PartImage::kReady:
        LayOver(copy.bits(), part, copy.w() * copy.h());
        copy.PutBack(dc, r);
        return true;
      case PartImage::kMissing:
        break;  // the button's own image instead
      case PartImage::kUncached:
        if (faceDrawn) copy.PutBack(dc, r);
        return DrawPinDirectly(hwnd, dc, r, pressed);
    }
  }
  bool laid = keptIcon && LayKeptIcon(copy.bits(), copy.w(), copy.h(), keptIcon->x - r.left, keptIcon->y - r.top,
                                      *keptIcon);
  if (faceDrawn || laid) copy.PutBack(dc, r);
  return laid;
}

// The library's own icons, loaded once per process at each edge drawn
// (LoadImageA takes about half a millisecond under Wine) and kept until
// detach. Threads of a process may race to fill an entry: the loser frees its copy.
const int kIconSizes[] = {12, 16, 18};  // what IconSizeFor gives
constexpr int kIconSizeCount = sizeof(kIconSizes) / sizeof(kIconSizes[0]);
HICON g_builtinIcons[kImageAreaCount][kIconSizeCount];

HICON LoadBuiltinIcon(int n, int size) {
  return static_cast<HICON>(
      LoadImageA(g_module, MAKEINTRESOURCEA(kIconBase + n), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// An edge outside the cache is loaded for this one drawing (*owned).
HICON BuiltinIcon(int n, int size, bool* owned) {
  int k = 0;
  while (k < kIconSizeCount && kIconSizes[k] != size) ++k;
  *owned = k == kIconSizeCount;
  if (*owned) return LoadBuiltinIcon(n, size);
  HICON* entry = &g_builtinIcons[n][k];
  if (HICON icon = *static_cast<HICON volatile*>(entry)) return icon;
  HICON icon = LoadBuiltinIcon(n, size);
  if (!icon) return nullptr;
  void* before = InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(entry), icon, nullptr);
  if (!before) return icon;
  DestroyIcon(icon);
  return static_cast<HICON>(before);
}

// Icons from the block's image areas, kept per process like the built-in
// ones: by image, edge and a hash of the area's bytes, since the control
// program may put other icons there. Entries are never reused, so no thread
// can lose an icon it is drawing; once all are taken, icons are made per drawing.
struct AreaIcon {
  volatile LONG state;  // 0 free, 1 being made, 2 ready
  int n, size;
  uint32_t hash;
  HICON icon;
};
constexpr int kAreaIcons = 8;
AreaIcon g_areaIcons[kAreaIcons];

uint32_t HashOf(const uint8_t* bytes, size_t size) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

HICON AreaIconFrom(const ImageData& img, int size) {
  return CreateIconFromResourceEx(const_cast<BYTE*>(img.bytes), img.size, TRUE, 0x30000, size, size,
                                  LR_DEFAULTCOLOR);
}

HICON KeptAreaIcon(int n, int size, const uint8_t* area, const ImageData& img, bool* owned) {
  uint32_t hash = HashOf(area, kImageAreaSize);
  for (AreaIcon& e : g_areaIcons)
    if (e.state == 2 && e.n == n && e.size == size && e.hash == hash) return e.icon;
  for (AreaIcon& e : g_areaIcons) {
    if (InterlockedCompareExchange(&e.state, 1, 0) != 0) continue;
    e.icon = AreaIconFrom(img, size);
    if (!e.icon) {
      InterlockedExchange(&e.state, 0);
      return nullptr;
    }
    e.n = n;
    e.size = size;
    e.hash = hash;
    InterlockedExchange(&e.state, 2);
    return e.icon;
  }
  *owned = true;
  return AreaIconFrom(img, size);
}

// The icon for image n at edge `size`: from the block's image area when it
// holds a sound one, else the library's own; *owned: the caller destroys it.
// The area is copied first so that the control program rewriting it cannot
// change what was checked.
HICON ButtonIcon(int n, int size, bool* owned) {
  uint8_t area[kImageAreaSize];
  std::memcpy(area, g_block->buttonImages[n], sizeof(area));
  ImageData img;
  *owned = false;
  if (FindAreaImage(area, sizeof(area), size, &img) == AreaImage::kFound)
    return KeptAreaIcon(n, size, area, img, owned);
  return BuiltinIcon(n, size, owned);
}

// Which icon image n shows on a button at r, and where; a null icon for
// none. *owned: made for this one drawing, the caller destroys it.
PlacedIcon PlaceIcon(int n, const RECT& r, bool pressed, bool* owned) {
  PlacedIcon p = {};
  *owned = false;
  if (n < 0 || n >= kImageAreaCount) return p;  // 255 (none) or junk
  int h = r.bottom - r.top;
  p.size = IconSizeFor(h);
  p.icon = ButtonIcon(n, p.size, owned);
  int shift = pressed ? 1 : 0;
  p.x = (r.left + r.right - p.size) / 2 + shift;
  p.y = r.top + (h - p.size) / 2 + shift;
  return p;
}

void RedrawButton(WindowSlot* s, HWND hwnd, int index, bool pressed) {
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  DrawButton(dc, s, index, pressed);
  ReleaseDC(hwnd, dc);
}

// A press whose release never came (capture taken away) must not block the
// buttons for good; menu presses end by the expiry rule instead.
void ClearStalePress(WindowSlot* s, HWND hwnd) {
  if (s->nPressed == 0) return;
  int i = PressedIndex(*s);
  if (i < 0 || (!IsMenuButton(s->btnKind[i]) && GetCapture() != hwnd)) s->nPressed = 0;
}

void ExpirePress(WindowSlot* s) {
  if (s->dwPressTick == 0 || GetTickCount() - s->dwPressTick <= DWORD(kPressExpiryMs)) return;
  int i = PressedIndex(*s);
  if (i >= 0 && !IsToggle(s->btnKind[i]) && s->btnKind[i] != BTN_NONE) s->nPressed = 0;
  s->dwPressTick = 0;
}

void TrackHot(WindowSlot* s, HWND hwnd, int x, int y) {
  if (!DrawThemed()) return;
  for (int i = 0; i < kButtonCount; ++i) {
    if (s->btnKind[i] == BTN_NONE) continue;
    uint8_t inside = RectHolds(s->rcButton[i], x, y) ? 1 : 0;
    if (s->btnHot[i] == inside) continue;
    RedrawButton(s, hwnd, i, false);
    s->btnHot[i] = inside;
  }
}

// A press by hot key is never taken as a mouse press, wherever the cursor rests.
void RunMenu(WindowSlot* s, HWND hwnd, int index, int kind, bool byMouse) {
  DWORD wait = WaitForSingleObject(g_mutexMenu, kMutexWaitMs);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
    // Another process's menu is up, or the control program compiles: the
    // press is refused, and the button must not look pressed meanwhile.
    RedrawButton(s, hwnd, index, false);
    return;
  }
  RaiseBusy();
  const Rect32& b = s->rcButton[index];
  RECT screen = {AddPixels(s->rcWindow.left, b.left), AddPixels(s->rcWindow.top, b.top),
                 AddPixels(s->rcWindow.left, b.right), AddPixels(s->rcWindow.top, b.bottom)};
  ShowFolderMenu(s, kind, screen, byMouse);
  LowerBusy();
  ReleaseMutex(g_mutexMenu);
}

int PressButton(WindowSlot* s, HWND hwnd, int x, int y, int hotKeyButton) {
  int index = hotKeyButton ? hotKeyButton - 1 : ButtonAt(*s, x, y);
  // Other kinds are junk in the block: they do nothing.
  uint8_t kind = index >= 0 && index < kButtonCount ? s->btnKind[index] : uint8_t(BTN_NONE);
  if (!IsToggle(kind) && !IsMenuButton(kind)) return 0;
  ClearStalePress(s, hwnd);
  if (s->nPressed != 0) return 0;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return 0;
  DrawButton(dc, s, index, true);
  ReleaseDC(hwnd, dc);  // not held across the menu's modal loop
  s->nPressed = int16_t(index + 1);
  if (IsToggle(kind))
    SetCapture(hwnd);
  else
    RunMenu(s, hwnd, index, kind, hotKeyButton == 0);
  DWORD now = GetTickCount();
  s->dwPressTick = now ? now : 1;
  return 1;
}

void FollowPressedToggle(WindowSlot* s, HWND hwnd, int x, int y) {
  int i = PressedIndex(*s);
  if (i < 0 || !IsToggle(s->btnKind[i])) return;
  RedrawButton(s, hwnd, i, RectHolds(s->rcButton[i], x, y));
}

void SetTopmost(HWND hwnd, bool topmost) {
  SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The new state follows the image the button shows; it is redrawn first.
void FireToggle(WindowSlot* s, HWND hwnd, int i) {
  switch (s->btnKind[i]) {
    case BTN_TOPMOST: {
      bool makeTopmost = s->btnImage[i] != IMG_TOPMOST_ON;
      s->btnImage[i] = makeTopmost ? IMG_TOPMOST_ON : IMG_TOPMOST_OFF;
      RedrawButton(s, hwnd, i, false);
      SetTopmost(hwnd, makeTopmost);
      break;
    }
    case BTN_ROLLUP:
      s->btnImage[i] = s->nRolledHeight ? IMG_ROLLUP : IMG_ROLLED;
      RedrawButton(s, hwnd, i, false);
      ToggleRollup(s);
      break;
    default:
      RedrawButton(s, hwnd, i, false);
      break;
  }
}

void ReleaseToggle(WindowSlot* s, HWND hwnd, int x, int y) {
  int i = PressedIndex(*s);
  if (i < 0 || !IsToggle(s->btnKind[i])) return;
  RaiseBusy();
  ReleaseCapture();
  if (ButtonAt(*s, x, y) == i)
    FireToggle(s, hwnd, i);
  else
    RedrawButton(s, hwnd, i, false);
  s->nPressed = 0;
  LowerBusy();
}

void DrawButtonIn(HDC dc, WindowSlot* s, int i, bool pressed, const PaintContext& context) {
  if (i < 0 || i >= kButtonCount || !IsDrawableButton(s->rcButton[i])) return;
  HWND hwnd = SlotWindow(s);
  uint8_t kind = s->btnKind[i];
  RECT r = ToRect(s->rcButton[i]);
  if (kind == BTN_TOPMOST && s->btnImage[i] == IMG_TOPMOST_ON) pressed = true;
  bool owned = false;
  PlacedIcon icon = PlaceIcon(s->btnImage[i], r, pressed, &owned);
  bool keep = !owned && KeepsButtonPixels(dc);
  bool done;
  if (DrawThemed()) {
    // A theme without the header pin gets the button's own image instead.
    done = DrawThemedButton(hwnd, dc, r, pressed, kind == BTN_TOPMOST, context, keep ? &icon : nullptr);
  } else {
    done = keep && PaintKeptClassicButton(dc, r, pressed, icon);
    if (!done) DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  }
  if (!done && icon.icon) DrawIconEx(dc, icon.x, icon.y, icon.icon, 0, 0, 0, nullptr, DI_NORMAL);
  if (owned && icon.icon) DestroyIcon(icon.icon);
}

}  // namespace

void FreeButtonCaches() {
  FreeButtonPixels();  // before the icons it is keyed by
  g_compose.Free();
  for (AreaIcon& e : g_areaIcons) {
    if (e.state == 2 && e.icon) DestroyIcon(e.icon);
    e.icon = nullptr;
    e.state = 0;
  }
  for (auto& sizes : g_builtinIcons)
    for (HICON& icon : sizes)
      if (icon) {
        DestroyIcon(icon);
        icon = nullptr;
      }
}

void LayoutButtons(WindowSlot* s) {
  if (!s || !g_block) return;
  HWND hwnd = SlotWindow(s);
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return;
  s->rcWindow = {wr.left, wr.top, wr.right, wr.bottom};
  if (s->nRightMargin == 0) MeasureRightMargin(s, hwnd);

  ButtonMetrics m = ButtonSizes(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE), DrawThemed());
  if (s->nRightMargin == 0)
    for (int i = 0; i < kButtonCount; ++i) s->btnHot[i] = 255;

  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  ButtonChoice choice = {g_block->DisplayButtons, s->dwFlags, s->iClass, g_block->nMaxRecent,
                         (exStyle & WS_EX_TOPMOST) != 0, s->nRolledHeight != 0};
  ChooseButtons(choice, s->btnKind, s->btnImage);
  int top = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYDLGFRAME) + 2;
  PlaceButtons(s->btnKind, wr.right - wr.left, s->nRightMargin, top, m, s->rcButton);
  RefreshSystemMenu(s);
}

void PaintButtons(WindowSlot* s) {
  if (!s || !g_block) return;
  HWND hwnd = SlotWindow(s);
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  PaintContext context = ContextFor(s, hwnd);
  for (int i = 0; i < kButtonCount; ++i)
    if (s->btnKind[i] != BTN_NONE) DrawButtonIn(dc, s, i, false, context);
  ReleaseDC(hwnd, dc);
}

void DrawButton(HDC dc, WindowSlot* s, int i, bool pressed) {
  if (!s || !g_block) return;
  DrawButtonIn(dc, s, i, pressed, ContextFor(s, SlotWindow(s)));
}

int ButtonMouse(WindowSlot* s, POINT pt, UINT msg, int hotKeyButton) {
  if (!s || !s->active || !g_block) return 0;
  HWND hwnd = SlotWindow(s);
  int x = SubtractPixels(pt.x, s->rcWindow.left), y = SubtractPixels(pt.y, s->rcWindow.top);
  ExpirePress(s);
  switch (msg) {
    case WM_NCMOUSEMOVE:
      TrackHot(s, hwnd, x, y);
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:  // a quick second click is a press too, not a caption double click
      return PressButton(s, hwnd, x, y, hotKeyButton);
    case WM_MOUSEMOVE:
      FollowPressedToggle(s, hwnd, x, y);
      return 0;
    case WM_LBUTTONUP:
      ReleaseToggle(s, hwnd, x, y);
      return 0;
  }
  return 0;
}
