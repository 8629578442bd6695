/*
 * Checks the arithmetic that sizes and places a dialog, using plain rectangles and no window.
 * ScaleDialogRect enlarges a rectangle by percentages from its top left corner, LimitDialogRect
 * cuts and shifts the result to fixed limits, and FitDialogToMonitor does the same with limits
 * worked out from one monitor and its work area. The last test ties the two limiters together on a
 * single screen.
 */
#include "ResizeMath.h"

#include <gtest/gtest.h>

using namespace trv;

namespace trv {

// Placed in trv so that the templates behind EXPECT_EQ find it through the argument type; in the
// unnamed namespace below they would not.
bool operator==(const Rect32& a, const Rect32& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// gtest calls this to print a rectangle in a failure message; without it the message would show
// raw bytes.
void PrintTo(const Rect32& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

}  // namespace trv

namespace {
// The order is largest width, largest height, rightmost edge, lowest edge, as the rows of the
// Limits test show.
const DialogLimits kWide{1900, 1000, 2000, 1100};
}  // namespace

TEST(ResizeMath, Scaling) {
  // This is 400 wide and 300 high, so 125 percent gives 500 by 375 and the corner 600,475. Left
  // and top stay fixed, and a kept side ignores its percentage.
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
  // 200000 * 32767 is 6553400000, which needs more than 32 bits before the division by 100 brings
  // it to 65534000.
  EXPECT_EQ(huge, (Rect32{0, 0, 65534000, 65534000}));
  EXPECT_EQ(LimitDialogRect(huge, kWide), (Rect32{0, 0, 1900, 1000}));
}

TEST(ResizeMath, Limits) {
  // The order of the two steps shows in the row "cut first, then moved": width 1200 is cut to
  // 1000, which puts the right edge at 1500, and moving that back to 1200 puts left at 200. Moving
  // first would have ended at 0 to 1000.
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

// A dialog on a desktop of several monitors stays on its own monitor: the
// same limits as on the primary screen, taken from that monitor.
TEST(ResizeMath, FitToMonitor) {
  // The size limits are 95 percent of the monitor's width, and 95 percent of its height less 32.
  // On the right monitor, 800 by 600, a width of 900 becomes 760; starting at 1100 it would end at
  // 1860, so it moves left to 1064.
  const Rect32 primary{0, 0, 1024, 768};
  const Rect32 right{1024, 0, 1824, 600};       // smaller, right of the primary
  const Rect32 left{-800, 100, 0, 700};         // left of it: negative coordinates
  const Rect32 above{0, -768, 1024, 0};         // above it
  const Rect32 big{1024, 0, 2944, 1200};        // larger than the primary
  const Rect32 farLeft{-1280, -1024, 0, 0};     // left and above, 95 % truncated
  // The lowest edge is the smaller of the work area's bottom and the monitor's bottom less 32.
  // With a work area ending at 700 on a 768 screen that is 700, not 736, and the 32 is not taken
  // off a second time.
  struct {
    const char* what;
    Rect32 monitor, work, in, want;
  } cases[] = {
      {"within its monitor", primary, primary, {100, 100, 600, 475}, {100, 100, 600, 475}},
      {"right monitor: wider than it, cut to its 95 %, kept on it", right, right,
       {1100, 100, 2000, 500}, {1064, 100, 1824, 500}},
      {"right monitor: lower than its bottom, moved up on it", right, right,
       {1100, 300, 1700, 800}, {1100, 68, 1700, 568}},
      {"left monitor: reaching onto the primary, moved left", left, left,
       {-500, 200, 100, 600}, {-600, 200, 0, 600}},
      {"left monitor: above its top, moved down", left, left, {-700, 0, -100, 400}, {-700, 100, -100, 500}},
      {"monitor above: reaching onto the primary, moved up", above, above,
       {200, -400, 900, 20}, {200, -452, 900, -32}},
      {"larger monitor: its own 95 % is the limit", big, big, {1100, 100, 2300, 900}, {1100, 100, 2300, 900}},
      {"larger monitor: cut to its 95 %", big, big, {1024, 0, 3000, 1100}, {1024, 0, 2848, 1100}},
      {"negative coordinates: 95 % truncated", farLeft, farLeft,
       {-1280, -1024, 0, 0}, {-1280, -1024, -64, -84}},
      {"taskbar at the left: moved onto the work area", primary, {60, 0, 1024, 768},
       {20, 100, 520, 400}, {60, 100, 560, 400}},
      {"taskbar at the bottom, taller than 32", primary, {0, 0, 1024, 700},
       {100, 300, 600, 720}, {100, 280, 600, 700}},
      {"higher than the work area: cut to it", primary, {0, 0, 1024, 400},
       {100, 100, 600, 700}, {100, 0, 600, 400}},
      {"partly above the screen: moved down", primary, primary, {100, -50, 600, 300}, {100, 0, 600, 350}},
      {"entirely off its monitor: brought onto it", right, right, {3000, 900, 3500, 1300}, {1324, 168, 1824, 568}},
      {"empty monitor: left as it is", {0, 0, 0, 0}, {0, 0, 0, 0}, {100, 100, 5000, 5000}, {100, 100, 5000, 5000}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitDialogToMonitor(c.in, c.monitor, c.work), c.want) << c.what;
}

// On one monitor without a taskbar the monitor's limits are the block's own.
TEST(ResizeMath, FitToMonitorMatchesBlockOnOneScreen) {
  const Rect32 screen{0, 0, 1280, 1024};
  // In whole numbers this is 1216, 940, 1280 and 992; 1024 * 95 / 100 is cut to 972 before the 32
  // comes off.
  const DialogLimits block{1280 * 95 / 100, 1024 * 95 / 100 - 32, 1280, 1024 - 32};
  // None of these starts left of or above the screen. LimitDialogRect leaves left and top alone
  // while FitDialogToMonitor pulls them in, so such a rectangle would give two different answers.
  const Rect32 rects[] = {{100, 100, 600, 475},   {0, 0, 1280, 1024},   {900, 800, 1400, 1100},
                          {10, 10, 2000, 2000},   {1200, 50, 1300, 90}, {300, 900, 700, 1000}};
  for (const Rect32& r : rects) EXPECT_EQ(FitDialogToMonitor(r, screen, screen), LimitDialogRect(r, block));
}
