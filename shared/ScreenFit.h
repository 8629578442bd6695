// Keeping a window on the monitors there are: rectangle arithmetic of the
// hook library (file dialogs) and the control program (its own window).
#pragma once
#include "SharedBlock.h"

namespace trv {

// r moved, size kept, so that it ends within area and then starts within it:
// one larger than the area keeps its left and top edges on the area's.
Rect32 MoveInside(Rect32 r, const Rect32& area);

// Index of the area that shares the most pixels with r; -1 when none shares any.
int MostOverlapped(const Rect32& r, const Rect32* areas, int count);

}  // namespace trv
