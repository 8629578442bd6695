#include "ScreenFit.h"

namespace trv {

namespace {

// Moves [lo, hi) so that it ends at most at `last` and then starts at least at `first`.
void ShiftInto(int32_t* lo, int32_t* hi, int32_t first, int32_t last) {
  int64_t shift = 0;
  if (*hi > last) shift = int64_t(last) - *hi;
  if (*lo + shift < first) shift = int64_t(first) - *lo;
  *lo = int32_t(*lo + shift);
  *hi = int32_t(*hi + shift);
}

int64_t Overlap(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
  int64_t lo = lo1 > lo2 ? lo1 : lo2;
  int64_t hi = hi1 < hi2 ? hi1 : hi2;
  return hi > lo ? hi - lo : 0;
}

}  // namespace

Rect32 MoveInside(Rect32 r, const Rect32& area) {
  ShiftInto(&r.top, &r.bottom, area.top, area.bottom);
  ShiftInto(&r.left, &r.right, area.left, area.right);
  return r;
}

int MostOverlapped(const Rect32& r, const Rect32* areas, int count) {
  int best = -1;
  int64_t bestPixels = 0;
  for (int i = 0; i < count; ++i) {
    const Rect32& a = areas[i];
    int64_t pixels = Overlap(r.left, r.right, a.left, a.right) * Overlap(r.top, r.bottom, a.top, a.bottom);
    if (pixels > bestPixels) {
      best = i;
      bestPixels = pixels;
    }
  }
  return best;
}

}  // namespace trv
