/*
 * Works out the rectangle of an enlarged dialog without touching a window. ScaleDialogRect
 * stretches it from its left and top edges. LimitDialogRect and FitDialogToMonitor are two ways to
 * bound the result, by the block's fields or by one monitor, and both cut the size before they
 * move the rectangle.
 */
#include "ResizeMath.h"

#include "ScreenFit.h"

namespace trv {

namespace {

// 64-bit so that junk percentages cannot overflow; the limits cut the result.
int32_t Scaled(int32_t start, int32_t extent, int percent) {
  // A start of 100, an extent of 400 and 150 percent give 100 + 600 = 700.
  int64_t v = int64_t(start) + int64_t(percent) * extent / 100;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

int64_t Span(int32_t from, int32_t to) { return int64_t(to) - from; }

}  // namespace

DialogLimits LimitsFromBlock(const SharedBlock* b) {
  return DialogLimits{b->cxDialogMax, b->cyDialogMax, b->xScreenRight, b->yScreenBottom};
}

Rect32 ScaleDialogRect(const Rect32& r, int widthPercent, int heightPercent, bool keepWidth,
                       bool keepHeight) {
  Rect32 n = r;
  if (!keepWidth && widthPercent >= 1) n.right = Scaled(r.left, r.right - r.left, widthPercent);
  if (!keepHeight && heightPercent >= 1)
    n.bottom = Scaled(r.top, r.bottom - r.top, heightPercent);
  return n;
}

Rect32 LimitDialogRect(Rect32 r, const DialogLimits& limits) {
  if (limits.cxMax > 0 && int64_t(r.right) - r.left > limits.cxMax) r.right = r.left + limits.cxMax;
  if (limits.cyMax > 0 && int64_t(r.bottom) - r.top > limits.cyMax) r.bottom = r.top + limits.cyMax;
  // Done after the cut, so excess counts only what still sticks out: bottom 1100 with limit 1000
  // moves both edges up 100, even if top turns negative.
  if (limits.yBottom > 0 && r.bottom > limits.yBottom) {
    int32_t excess = r.bottom - limits.yBottom;
    r.top -= excess;
    r.bottom -= excess;
  }
  if (limits.xRight > 0 && r.right > limits.xRight) {
    int32_t excess = r.right - limits.xRight;
    r.left -= excess;
    r.right -= excess;
  }
  return r;
}

Rect32 FitDialogToMonitor(Rect32 r, const Rect32& monitor, const Rect32& work) {
  int32_t bottom = work.bottom;
  if (int64_t(monitor.bottom) - 32 < bottom) bottom = monitor.bottom - 32;
  int64_t roomX = Span(work.left, work.right), roomY = Span(work.top, bottom);
  if (Span(monitor.left, monitor.right) <= 0 || Span(monitor.top, monitor.bottom) <= 0 || roomX <= 0 ||
      roomY <= 0)
    return r;
  // As the block's limits are taken from the primary screen (95 %, less 32).
  int64_t cxMax = Span(monitor.left, monitor.right) * 95 / 100;
  // A monitor 1080 high allows 1026 - 32 = 994.
  int64_t cyMax = Span(monitor.top, monitor.bottom) * 95 / 100 - 32;
  if (cxMax > roomX) cxMax = roomX;
  if (cyMax > roomY) cyMax = roomY;
  // A monitor 30 high gives 28 - 32 = -4, raised here to 1.
  if (cyMax < 1) cyMax = 1;
  if (Span(r.left, r.right) > cxMax) r.right = int32_t(r.left + cxMax);
  if (Span(r.top, r.bottom) > cyMax) r.bottom = int32_t(r.top + cyMax);
  // The size already fits this area, so bringing the left or top edge back in cannot push the far
  // edge out.
  return MoveInside(r, Rect32{work.left, work.top, work.right, bottom});
}

}  // namespace trv
