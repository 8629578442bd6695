// Visual styles, bound at run time: uxtheme.dll is loaded on the first call,
// so the library also loads where it does not exist. Every function fails
// softly (false / null) without it.
#pragma once
#include <windows.h>

typedef HANDLE HTHEMEDATA;

bool ThemeIsAppThemed();
HTHEMEDATA ThemeOpen(HWND hwnd, const wchar_t* classList);
bool ThemeDrawBackground(HTHEMEDATA theme, HDC dc, int part, int state, const RECT* rc);
void ThemeClose(HTHEMEDATA theme);
