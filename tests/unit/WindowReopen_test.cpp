/*
 * Checks where a window reopens, given its old rectangle and the monitors' work areas. The size is
 * kept in each case; the position is shifted just far enough to fit the monitor that held most of
 * the window, or centred on the primary when no monitor holds any of it.
 */
#include "WindowReopen.h"

#include <gtest/gtest.h>

using namespace trv;

namespace {

bool Same(const Rect32& a, const Rect32& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const Rect32& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace

TEST(WindowReopen, OnTheMonitorItWasOnElseOnThePrimary) {
  const Rect32 primary{0, 0, 1024, 738};  // taskbar along the bottom
  const Rect32 left{-800, 100, 0, 700};
  const Rect32 right{1024, 0, 1664, 480};
  const Rect32 three[] = {left, primary, right};
  const Rect32 primaryOnly[] = {primary};
  struct {
    const char* what;
    const Rect32* areas;
    int count, primary;
    Rect32 was, want;
  } cases[] = {
      {"left monitor: where it was", three, 3, 1, {-700, 200, -200, 600}, {-700, 200, -200, 600}},
      {"right monitor, below its bottom: moved up on it", three, 3, 1, {1100, 300, 1500, 700},
       {1100, 80, 1500, 480}},
      {"mostly on the right monitor: onto it", three, 3, 1, {900, 100, 1400, 400}, {1024, 100, 1524, 400}},
      {"mostly on the primary: onto it", three, 3, 1, {600, 100, 1100, 400}, {524, 100, 1024, 400}},
      {"over the taskbar: above it", three, 3, 1, {100, 500, 500, 760}, {100, 478, 500, 738}},
      {"its monitor gone: centred on the primary", primaryOnly, 1, 0, {-700, 200, -300, 600},
       {312, 169, 712, 569}},
      {"its monitor gone, larger than the primary: top left on it", primaryOnly, 1, 0,
       {3000, 0, 4200, 1000}, {0, 0, 1200, 1000}},
      {"no monitors known: where it was", nullptr, 0, -1, {5000, 5000, 5400, 5400}, {5000, 5000, 5400, 5400}},
  };
  // Of the window from 900 to 1400, 376 columns lie on the right monitor and 124 on the primary,
  // so its left edge moves to 1024. Centring 400 by 400 on 1024 by 738 gives (1024 - 400) / 2 =
  // 312 and (738 - 400) / 2 = 169.
  for (const auto& c : cases) {
    Rect32 got = ReopenRect(c.was, c.areas, c.count, c.primary);
    EXPECT_TRUE(Same(got, c.want)) << c.what << ": " << Text(got) << ", expected " << Text(c.want);
  }
}
