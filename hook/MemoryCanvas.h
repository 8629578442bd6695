// A memory DC holding a 32-bit bottom-up DIB section, to draw on in memory,
// and the pieces for pixels kept in that layout.
#pragma once
#include <windows.h>

#include <cstdint>

// The header of a 32-bit bottom-up image of width by height pixels.
BITMAPINFO Bottom32Info(int width, int height);

// Pixels of that layout on the process heap: kept images outlive any DC, and
// a DIB section apiece would take a whole page for a few hundred bytes.
uint8_t* NewPixels(int width, int height);
void FreePixels(uint8_t** bits);  // and nulls the pointer

struct MemoryCanvas {
  HDC mem = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  int w = 0, h = 0;

  bool Make(int width, int height);  // false, and nothing held, when GDI refuses
  void Free();
};
