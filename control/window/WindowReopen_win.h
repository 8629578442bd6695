#pragma once
#include <windows.h>

// Moves a top-level window that is about to show again onto the monitors
// there are now (see ReopenRect). Where the system has no monitor functions
// (Windows 95, NT 4) its one screen may have become smaller: the work area
// stands for it.
void KeepOnAMonitor(HWND window);

// What KeepOnAMonitor does without the monitor functions.
void KeepOnTheWorkArea(HWND window);
