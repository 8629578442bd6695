#include "ResizeMath.h"

#include <gtest/gtest.h>

using namespace trv;

namespace trv {

bool operator==(const Rect32& a, const Rect32& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const Rect32& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

}  // namespace trv

namespace {
const DialogLimits kWide{1900, 1000, 2000, 1100};
}  // namespace

TEST(ResizeMath, Scaling) {
  const Rect32 r{100, 100, 500, 400};
  struct {
    int w, h;
    bool keepWidth, keepHeight;
    Rect32 want;
  } cases[] = {
      {125, 125, false, false, {100, 100, 600, 475}},
      {125, 125, true, false, {100, 100, 500, 475}},
      {125, 125, false, true, {100, 100, 600, 400}},
      {75, 300, false, false, {100, 100, 400, 1000}},
      {133, 100, false, false, {100, 100, 632, 400}},  // 532 truncated
      {0, -50, false, false, {100, 100, 500, 400}},    // junk percentages keep the size
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleDialogRect(r, c.w, c.h, c.keepWidth, c.keepHeight), c.want) << c.w << "," << c.h;

  // Negative coordinates: the division truncates toward zero.
  EXPECT_EQ(ScaleDialogRect({-300, -200, -101, -1}, 150, 150, false, false),
            (Rect32{-300, -200, -2, 98}));
  // A product beyond 32 bits does not wrap; the limits then cut it.
  Rect32 huge = ScaleDialogRect({0, 0, 200000, 200000}, 32767, 32767, false, false);
  EXPECT_EQ(huge, (Rect32{0, 0, 65534000, 65534000}));
  EXPECT_EQ(LimitDialogRect(huge, kWide), (Rect32{0, 0, 1900, 1000}));
}

TEST(ResizeMath, Limits) {
  struct {
    const char* what;
    Rect32 in;
    DialogLimits limits;
    Rect32 want;
  } cases[] = {
      {"within the limits", {100, 100, 600, 475}, kWide, {100, 100, 600, 475}},
      {"width cut to the largest", {100, 100, 2100, 475}, {800, 1000, 3000, 3000}, {100, 100, 900, 475}},
      {"height cut to the largest", {100, 100, 600, 1475}, {1900, 700, 3000, 3000}, {100, 100, 600, 800}},
      {"bottom moves up, height kept", {100, 500, 600, 900}, {1900, 1000, 2000, 768}, {100, 368, 600, 768}},
      {"right moves left, width kept", {700, 100, 1200, 475}, {1900, 1000, 1024, 1100}, {524, 100, 1024, 475}},
      {"cut first, then moved", {500, 100, 1700, 475}, {1000, 1000, 1200, 1100}, {200, 100, 1200, 475}},
      {"left and top not limited", {-50, -20, 300, 200}, kWide, {-50, -20, 300, 200}},
      {"unset limits limit nothing", {100, 100, 5000, 5000}, {0, 0, 0, 0}, {100, 100, 5000, 5000}},
  };
  for (const auto& c : cases) EXPECT_EQ(LimitDialogRect(c.in, c.limits), c.want) << c.what;
}
