// Where the title-bar buttons go: the caption end, the button kinds and images,
// their rectangles, and which button lies under a point. OS-free: the window is
// seen through a hit-test callback and plain numbers.
#pragma once
#include <cstdint>

#include "SharedBlock.h"

namespace trv {

constexpr int kButtonCount = 4;
constexpr int kHitCaption = 2;  // HTCAPTION

// Answers WM_NCHITTEST for screen point (x, the fixed probe row).
typedef int (*HitTestFn)(void* context, int x);

struct CaptionProbe {
  HitTestFn hitTest;
  void* context;
  int left, right;  // window rectangle, screen coordinates
};

// Screen x of the first pixel right of the caption (where the window's own
// caption buttons start), or `right` when the caption runs to the right edge.
// Returns false when no run of three caption answers was found.
bool FindCaptionEnd(const CaptionProbe& probe, int* captionEnd);

// Distance from the window's right edge to the button strip, 0 = not known.
int RightMarginFor(int left, int right, int captionEnd, int nPixelsLeft, bool maximized,
                   int nMaxPixelsLeft);

struct ButtonMetrics {
  int width, height, step;
};
ButtonMetrics ButtonSizes(int cxSize, int cySize, bool themed);

// Kinds and images of the four buttons (index 0 stay-on-top, 1 roll-up,
// 2 Favourites, 3 Recent) from the settings and the window's state.
struct ButtonChoice {
  uint32_t displayButtons;
  uint32_t flags;  // WindowSlot::dwFlags
  int iClass;
  int nMaxRecent;
  bool topmost;
  bool rolledUp;
};
void ChooseButtons(const ButtonChoice& in, uint8_t kind[kButtonCount], uint8_t image[kButtonCount]);

// Rectangles in window coordinates: the buttons with a kind, in index order,
// leftward from the strip's right end; entries without a kind are left as they are.
void PlaceButtons(const uint8_t kind[kButtonCount], int windowWidth, int rightMargin, int top,
                  const ButtonMetrics& m, Rect32 rc[kButtonCount]);

// First index with a kind whose rectangle holds (x, y) in window coordinates; -1 none.
int ButtonAt(const WindowSlot& slot, int x, int y);

bool RectHolds(const Rect32& r, int x, int y);

// The pressed button's index, or -1 for none or a value outside 1..4.
int PressedIndex(const WindowSlot& slot);

// a + b and a - b without overflow: slot fields may hold any value.
int AddPixels(int a, int b);
int SubtractPixels(int a, int b);

// Whether a button rectangle is one the layout could have made (at most 256
// pixels each way, near the screen); anything else is junk and not drawn.
bool IsDrawableButton(const Rect32& r);

}  // namespace trv
