#include "ResizeMath.h"

namespace trv {

namespace {

// 64-bit so that junk percentages cannot overflow; the limits cut the result.
int32_t Scaled(int32_t start, int32_t extent, int percent) {
  int64_t v = int64_t(start) + int64_t(percent) * extent / 100;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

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

}  // namespace trv
