/*
 * Works out where a window's extra caption buttons go and which of them a point hits. The caption
 * end found by probing becomes a margin from the right edge, and PlaceButtons lays rectangles
 * leftward from that margin for the kinds set by ChooseButtons. ButtonAt later searches the kinds
 * and rectangles kept in the slot. Numbers from settings or slots are clamped, widened or
 * range-checked before use.
 */
#include "ButtonLayout.h"

namespace trv {

namespace {

// Settings and slot fields may be junk: keep them where the sums cannot overflow.
int ClampPixels(int v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

}  // namespace

bool FindCaptionEnd(const CaptionProbe& probe, int* captionEnd) {
  // Walk left in steps of 4 until three caption answers in a row: a lone
  // caption pixel between two caption buttons must not count.
  int run = 0, runStart = 0;
  bool found = false;
  for (int x = probe.right - 4;; x -= 4) {
    if (probe.hitTest(probe.context, x) == kHitCaption) {
      if (run == 0) runStart = x;
      if (++run == 3) {
        found = true;
        break;
      }
    } else {
      run = 0;
    }
    // Tested after the probe, so the walk ends even when no run of three turns up.
    if (x < probe.left) break;
  }
  if (!found) return false;
  // The coarse walk is only exact to 4 pixels, so the end is found one pixel at a time from the
  // rightmost hit of the run. With right 100 and caption up to 69, the run starts at 68 and the
  // result is 70.
  int x = runStart + 1;
  while (x < probe.right && probe.hitTest(probe.context, x) == kHitCaption) ++x;
  *captionEnd = x;
  return true;
}

// With left 100, right 500, caption end 430 and 10 pixels left free, m is 320 and the margin 400 -
// 320 = 80.
int RightMarginFor(int left, int right, int captionEnd, int nPixelsLeft, bool maximized,
                   int nMaxPixelsLeft) {
  if (captionEnd >= right) return 0;
  int m = captionEnd - ClampPixels(nPixelsLeft) - left;
  if (maximized) m -= ClampPixels(nMaxPixelsLeft);
  return m != 0 ? (right - left) - m : 0;
}

// The step is cxSize - 2 either way: 20 gives themed buttons 16 wide with a gap of 2, and unthemed
// ones 18 wide that touch.
ButtonMetrics ButtonSizes(int cxSize, int cySize, bool themed) {
  ButtonMetrics m;
  m.width = cxSize - (themed ? 4 : 2);
  m.height = cySize - 4;
  m.step = m.width + (themed ? 2 : 0);
  return m;
}

void ChooseButtons(const ButtonChoice& in, uint8_t kind[kButtonCount], uint8_t image[kButtonCount]) {
  for (int i = 0; i < kButtonCount; ++i) {
    kind[i] = BTN_NONE;
    image[i] = IMG_NONE;
  }
  if ((in.displayButtons & DB_TOPMOST) && !(in.flags & SF_NO_TOPMOST)) {
    kind[0] = BTN_TOPMOST;
    image[0] = in.topmost ? IMG_TOPMOST_ON : IMG_TOPMOST_OFF;
  }
  if ((in.displayButtons & DB_ROLLUP) && !(in.flags & SF_NO_ROLLUP)) {
    kind[1] = BTN_ROLLUP;
    image[1] = in.rolledUp ? IMG_ROLLED : IMG_ROLLUP;
  }
  // Leaves after the first two buttons are settled, so a window of class 0 or below can still have
  // those.
  if ((in.flags & SF_NO_FAVREC) || in.iClass <= 0) return;
  bool explorerType = in.iClass == KIND_EXPLORER || in.iClass == KIND_WINRAR;
  uint32_t favBit = explorerType ? DB_FAV_EXPLORER : DB_FAV_FILEDLG;
  uint32_t recBit = explorerType ? DB_REC_EXPLORER : DB_REC_FILEDLG;
  if (in.displayButtons & favBit) {
    kind[2] = BTN_FAVORITES;
    image[2] = IMG_FAVORITES;
  }
  if ((in.displayButtons & recBit) && in.nMaxRecent != 0) {
    kind[3] = BTN_RECENT;
    image[3] = IMG_RECENT;
  }
}

void PlaceButtons(const uint8_t kind[kButtonCount], int windowWidth, int rightMargin, int top,
                  const ButtonMetrics& m, Rect32 rc[kButtonCount]) {
  int strip = windowWidth - ClampPixels(rightMargin);
  int f = 0;
  for (int i = 0; i < kButtonCount; ++i) {
    if (kind[i] == BTN_NONE) continue;
    // Counts placed buttons rather than indices, so a missing kind leaves no gap. With width 400,
    // margin 80 and step 18, the first starts at 302 and the next at 284.
    ++f;
    rc[i].left = strip - m.step * f;
    rc[i].top = top;
    rc[i].right = rc[i].left + m.width;
    rc[i].bottom = top + m.height;
  }
}

// Right and bottom edges are outside, so touching buttons never share a point.
bool RectHolds(const Rect32& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The kind is tested first because PlaceButtons leaves old rectangles in entries without one.
int ButtonAt(const WindowSlot& slot, int x, int y) {
  for (int i = 0; i < kButtonCount; ++i)
    if (slot.btnKind[i] != BTN_NONE && RectHolds(slot.rcButton[i], x, y)) return i;
  return -1;
}

int AddPixels(int a, int b) {
  int64_t v = int64_t(a) + b;
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int(v);
}

int SubtractPixels(int a, int b) {
  int64_t v = int64_t(a) - b;
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int(v);
}

bool IsDrawableButton(const Rect32& r) {
  constexpr int kFar = 65536, kMaxEdge = 256;
  auto near = [](int v) { return v > -kFar && v < kFar; };
  // Comes before the subtractions, which cannot overflow once all four edges are within range.
  if (!near(r.left) || !near(r.top) || !near(r.right) || !near(r.bottom)) return false;
  int w = r.right - r.left, h = r.bottom - r.top;
  return w > 0 && h > 0 && w <= kMaxEdge && h <= kMaxEdge;
}

// The slot counts from 1, so 3 means index 2 and 0 means none.
int PressedIndex(const WindowSlot& slot) {
  int n = slot.nPressed;
  return n >= 1 && n <= kButtonCount ? n - 1 : -1;
}

}  // namespace trv
