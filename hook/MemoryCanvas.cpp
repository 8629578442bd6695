/*
 * Builds and tears down a drawing surface in memory whose pixels can also be reached directly
 * through a pointer; the struct has no destructor, so each successful Make needs a Free.
 */
#include "MemoryCanvas.h"

#include <cstring>

BITMAPINFO Bottom32Info(int width, int height) {
  BITMAPINFO bi;
  std::memset(&bi, 0, sizeof(bi));
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

uint8_t* NewPixels(int width, int height) {
  // Four bytes a pixel leave no row padding: 16 by 16 takes 1024 bytes, uninitialised; null when
  // the heap refuses.
  return static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(width) * height * 4));
}

void FreePixels(uint8_t** bits) {
  if (*bits) HeapFree(GetProcessHeap(), 0, *bits);
  *bits = nullptr;
}

bool MemoryCanvas::Make(int width, int height) {
  Free();
  w = width;
  h = height;
  mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi = Bottom32Info(w, h);
  void* p = nullptr;
  dib = mem ? CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &p, nullptr, 0) : nullptr;
  if (!dib || !p) {
    Free();
    return false;
  }
  bits = static_cast<uint8_t*>(p);
  old = SelectObject(mem, dib);
  return true;
}

void MemoryCanvas::Free() {
  // GDI does not delete a bitmap while it is selected into a DC, so the old one goes back first.
  if (old) SelectObject(mem, old);
  if (dib) DeleteObject(dib);
  if (mem) DeleteDC(mem);
  *this = MemoryCanvas();
}
