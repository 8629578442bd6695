/*
 * Chooses the window's rectangle from its overlap with the work areas, falling back to centring on
 * the primary one.
 */
#include "WindowReopen.h"

#include "ScreenFit.h"

namespace trv {

Rect32 ReopenRect(const Rect32& was, const Rect32* workAreas, int count, int primary) {
  int on = MostOverlapped(was, workAreas, count);
  if (on >= 0) return MoveInside(was, workAreas[on]);
  if (primary < 0 || primary >= count) return was;
  const Rect32& area = workAreas[primary];
  // 64-bit sums keep extreme coordinates from overflowing; a width of 800 in an area 0 to 1920
  // gives left 560.
  int64_t w = int64_t(was.right) - was.left, h = int64_t(was.bottom) - was.top;
  int64_t left = area.left + (int64_t(area.right) - area.left - w) / 2;
  int64_t top = area.top + (int64_t(area.bottom) - area.top - h) / 2;
  Rect32 centred = {int32_t(left), int32_t(top), int32_t(left + w), int32_t(top + h)};
  return MoveInside(centred, area);
}

}  // namespace trv
