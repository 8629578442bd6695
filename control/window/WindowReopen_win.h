#pragma once
#include <windows.h>

// Moves a top-level window that is about to show again onto the monitors
// there are now (see ReopenRect). Does nothing where the system has no
// monitor functions (Windows 95, NT 4): their one screen never goes away.
void KeepOnAMonitor(HWND window);
