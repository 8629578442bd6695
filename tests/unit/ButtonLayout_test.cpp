#include "ButtonLayout.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace trv;

namespace {

constexpr int HTMINBUTTON = 8, HTMAXBUTTON = 9, HTCLOSE = 20, HTRIGHT = 11;

// A title bar from `left` to `right`: a frame of 4 pixels on the right, then
// (right to left) a close button, a 2-pixel caption gap, maximise and minimise
// buttons, and caption up to the left frame.
struct FakeTitleBar {
  int left, right, buttonWidth;
  bool captionButtons = true;
  int probes = 0;

  int FirstButtonX() const { return right - 4 - 3 * buttonWidth - 2; }

  static int Hit(void* ctx, int x) {
    auto* t = static_cast<FakeTitleBar*>(ctx);
    ++t->probes;
    if (x < t->left + 4) return 10;  // HTLEFT
    if (!t->captionButtons) return x < t->right ? kHitCaption : 0;
    if (x >= t->right - 4) return HTRIGHT;
    int closeLeft = t->right - 4 - t->buttonWidth;
    if (x >= closeLeft) return HTCLOSE;
    if (x >= closeLeft - 2) return kHitCaption;  // the gap before the close button
    if (x >= closeLeft - 2 - t->buttonWidth) return HTMAXBUTTON;
    if (x >= t->FirstButtonX()) return HTMINBUTTON;
    return kHitCaption;
  }
  CaptionProbe Probe() { return {&FakeTitleBar::Hit, this, left, right}; }
};

}  // namespace

TEST(ButtonLayout, CaptionEndIsTheFirstCaptionButtonPixel) {
  // Widths that put the 2-pixel gap on and off the 4-pixel probe grid.
  for (int bw : {16, 17, 18, 21}) {
    FakeTitleBar bar{100, 900, bw};
    int end = 0;
    ASSERT_TRUE(FindCaptionEnd(bar.Probe(), &end)) << bw;
    EXPECT_EQ(end, bar.FirstButtonX()) << bw;
    EXPECT_LT(bar.probes, 60) << bw;
  }
}

TEST(ButtonLayout, CaptionReachingTheRightEdgeGivesNoMargin) {
  FakeTitleBar bar{0, 300, 16};
  bar.captionButtons = false;
  int end = 0;
  ASSERT_TRUE(FindCaptionEnd(bar.Probe(), &end));
  EXPECT_EQ(end, 300);
  EXPECT_EQ(RightMarginFor(0, 300, end, 2, false, 0), 0);
}

TEST(ButtonLayout, NoCaptionFails) {
  struct NoCaption {
    static int Hit(void*, int) { return 1; }  // HTCLIENT
  };
  int end = -7;
  EXPECT_FALSE(FindCaptionEnd({&NoCaption::Hit, nullptr, 0, 400}, &end));
  EXPECT_EQ(end, -7);
  // A window narrower than the probe step, or with its edges reversed, ends at once.
  EXPECT_FALSE(FindCaptionEnd({&NoCaption::Hit, nullptr, 400, 0}, &end));
}

TEST(ButtonLayout, RightMarginKeepsTheGapAndShiftsWhenMaximised) {
  // Caption buttons start at x 840 of a window from 100 to 900, gap 2.
  EXPECT_EQ(RightMarginFor(100, 900, 840, 2, false, 0), 62);
  EXPECT_EQ(RightMarginFor(100, 900, 840, 2, false, 30), 62);
  EXPECT_EQ(RightMarginFor(100, 900, 840, 2, true, 30), 92);
  // A strip that would start at the window's left edge counts as unknown.
  EXPECT_EQ(RightMarginFor(100, 900, 102, 2, false, 0), 0);
}

TEST(ButtonLayout, Sizes) {
  ButtonMetrics classic = ButtonSizes(18, 18, false);
  EXPECT_EQ(classic.width, 16);
  EXPECT_EQ(classic.height, 14);
  EXPECT_EQ(classic.step, 16);  // edge to edge
  ButtonMetrics themed = ButtonSizes(18, 18, true);
  EXPECT_EQ(themed.width, 14);
  EXPECT_EQ(themed.step, 16);
}

TEST(ButtonLayout, KindsFollowSettingsFlagsAndKind) {
  struct Case {
    uint32_t display, flags;
    int iClass, maxRecent;
    bool topmost, rolled;
    uint8_t kind[4], image[4];
  } cases[] = {
      {0x2f, 0, KIND_FILEDLG, 8, false, false, {3, 4, 1, 2}, {2, 4, 0, 1}},
      {0x2f, 0, KIND_FILEDLG, 8, true, true, {3, 4, 1, 2}, {3, 5, 0, 1}},
      {0x2f, 0, KIND_PLAIN, 8, false, false, {3, 4, 0, 0}, {2, 4, 255, 255}},
      {0x2f, 0, KIND_FILEDLG, 0, false, false, {3, 4, 1, 0}, {2, 4, 0, 255}},
      {0x2f, SF_NO_FAVREC | SF_NO_ROLLUP, KIND_FILEDLG, 8, false, false, {3, 0, 0, 0}, {2, 255, 255, 255}},
      {0x2f, SF_NO_TOPMOST, KIND_FILEDLG, 8, false, false, {0, 4, 1, 2}, {255, 4, 0, 1}},
      // Explorer-type windows use their own two bits (0x2f has 0x08, not 0x10).
      {0x2f, 0, KIND_EXPLORER, 8, false, false, {3, 4, 1, 0}, {2, 4, 0, 255}},
      {0x19, 0, KIND_WINRAR, 8, false, false, {3, 0, 1, 2}, {2, 255, 0, 1}},
      {0x06, 0, KIND_OFFICE97, 8, false, false, {0, 0, 1, 2}, {255, 255, 0, 1}},
      {0x7ffe, 0, KIND_EXCLUDED, 8, false, false, {0, 4, 1, 2}, {255, 4, 0, 1}},
  };
  for (const Case& c : cases) {
    uint8_t kind[4], image[4];
    ChooseButtons({c.display, c.flags, c.iClass, c.maxRecent, c.topmost, c.rolled}, kind, image);
    EXPECT_EQ(0, std::memcmp(kind, c.kind, 4)) << std::hex << c.display << " class " << std::dec << c.iClass;
    EXPECT_EQ(0, std::memcmp(image, c.image, 4)) << std::hex << c.display << " class " << std::dec << c.iClass;
  }
}

TEST(ButtonLayout, RectanglesRunLeftwardInIndexOrderSkippingAbsentButtons) {
  ButtonMetrics m{16, 14, 16};
  Rect32 rc[4] = {};
  uint8_t all[4] = {3, 4, 1, 2};
  PlaceButtons(all, 800, 62, 6, m, rc);
  EXPECT_EQ(rc[0].left, 800 - 62 - 16);
  EXPECT_EQ(rc[0].right, 800 - 62);
  EXPECT_EQ(rc[1].left, 800 - 62 - 32);
  EXPECT_EQ(rc[3].left, 800 - 62 - 64);
  EXPECT_EQ(rc[3].top, 6);
  EXPECT_EQ(rc[3].bottom, 20);

  // Without stay-on-top every other button moves one step right.
  Rect32 moved[4] = {};
  uint8_t noTopmost[4] = {0, 4, 1, 2};
  PlaceButtons(noTopmost, 800, 62, 6, m, moved);
  EXPECT_EQ(moved[1].left, rc[0].left);
  EXPECT_EQ(moved[3].left, rc[2].left);
  EXPECT_EQ(moved[0].left, 0);  // untouched

  // No margin: flush with the right edge.
  PlaceButtons(all, 300, 0, 6, m, rc);
  EXPECT_EQ(rc[0].right, 300);
}

TEST(ButtonLayout, HitTestAndJunkPressedIndex) {
  WindowSlot s{};
  s.btnKind[0] = BTN_TOPMOST;
  s.rcButton[0] = {100, 6, 116, 20};
  s.btnKind[1] = BTN_NONE;  // a stale rectangle without a kind never answers
  s.rcButton[1] = {84, 6, 100, 20};
  EXPECT_EQ(ButtonAt(s, 100, 6), 0);
  EXPECT_EQ(ButtonAt(s, 115, 19), 0);
  EXPECT_EQ(ButtonAt(s, 116, 10), -1);
  EXPECT_EQ(ButtonAt(s, 90, 10), -1);
  for (int16_t n : {int16_t(-1), int16_t(0), int16_t(5), int16_t(-32768), int16_t(32767)}) {
    s.nPressed = n;
    EXPECT_EQ(PressedIndex(s), -1) << n;
  }
  s.nPressed = 4;
  EXPECT_EQ(PressedIndex(s), 3);
}

TEST(ButtonLayout, JunkCoordinatesSaturateAndJunkRectanglesAreNotDrawn) {
  EXPECT_EQ(SubtractPixels(100, INT32_MIN), INT32_MAX);
  EXPECT_EQ(SubtractPixels(-100, INT32_MAX), INT32_MIN);
  EXPECT_EQ(AddPixels(INT32_MAX, 5), INT32_MAX);
  EXPECT_EQ(AddPixels(-3, 5), 2);
  struct Case {
    Rect32 r;
    bool drawable;
  } cases[] = {
      {{600, 6, 616, 20}, true},
      {{-20, -4, -4, 10}, true},            // a window partly off screen
      {{600, 6, 600, 20}, false},           // empty
      {{616, 6, 600, 20}, false},           // reversed
      {{0, 0, 257, 14}, false},             // wider than any button
      {{INT32_MIN, 0, INT32_MAX, 14}, false},
      {{70000, 6, 70016, 20}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDrawableButton(c.r), c.drawable) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}
