// The arithmetic of enlarging a file dialog when it opens: scaling its window
// rectangle by the user's percentages and keeping the result on the screen.
#pragma once
#include "SharedBlock.h"

namespace trv {

struct DialogLimits {
  int32_t cxMax;    // widest dialog
  int32_t cyMax;    // highest dialog
  int32_t xRight;   // right edge of the virtual screen
  int32_t yBottom;  // lowest bottom edge
};

DialogLimits LimitsFromBlock(const SharedBlock* b);

// Right and bottom edges scaled by the percentages (left and top stay);
// a kept side, or a percentage below 1, leaves that side as it is.
Rect32 ScaleDialogRect(const Rect32& r, int widthPercent, int heightPercent, bool keepWidth,
                       bool keepHeight);

// Cuts the size to the largest dialog, then moves the rectangle up and left
// until it ends within the screen; left and top are not limited. A limit of
// 0 or less (a block whose screen fields were never filled) is no limit.
// Only where the system cannot name the dialog's monitor: the block's fields
// describe the primary screen and the virtual screen as a whole.
Rect32 LimitDialogRect(Rect32 r, const DialogLimits& limits);

// The same rule on the dialog's own monitor (its rectangle and work area):
// at most 95 % of the monitor's width and 95 % of its height less 32, ending
// within the work area and 32 pixels above the monitor's bottom edge, moved
// up and left by the excess and then down and right onto the work area, so
// that it never spills onto another monitor or off the screen. A monitor
// whose rectangles are empty leaves r as it is.
Rect32 FitDialogToMonitor(Rect32 r, const Rect32& monitor, const Rect32& work);

}  // namespace trv
