#pragma once
// What the oldest systems served lack, asked for by name with a fallback that
// works there, so that Trevix.exe loads on Windows 95 and NT 4.0 too.
#include <windows.h>

namespace framework {

// The top-level window that holds a window (GetAncestor's GA_ROOT; Windows 95
// and NT 4.0 before SP4 have no GetAncestor).
HWND RootWindow(HWND hwnd);

// What RootWindow does where GetAncestor is missing: up through GetParent
// while the window is a child (above that GetParent names the owner).
HWND RootWindowByParents(HWND hwnd);

// Registers common-control classes: InitCommonControlsEx where comctl32 has
// it (4.70 and later), else InitCommonControls, which registers all of
// version 4.00's classes (the hot-key control among them).
void RegisterControlClasses(DWORD classes);

}  // namespace framework
