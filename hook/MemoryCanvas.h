// A memory DC holding a 32-bit bottom-up DIB section, to draw on in memory.
#pragma once
#include <windows.h>

#include <cstdint>

struct MemoryCanvas {
  HDC mem = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  int w = 0, h = 0;

  bool Make(int width, int height);  // false, and nothing held, when GDI refuses
  void Free();
};
