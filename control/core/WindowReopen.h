// Where the control window shows again on the monitors there are now.
#pragma once
#include "SharedBlock.h"

namespace trv {

// Where it was, moved inside the work area of the monitor that holds most of
// it; centred on the primary monitor's work area when no monitor holds any of
// it (the one it was on has gone). Without monitors it stays where it was.
Rect32 ReopenRect(const Rect32& was, const Rect32* workAreas, int count, int primary);

}  // namespace trv
