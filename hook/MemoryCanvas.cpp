#include "MemoryCanvas.h"

#include <cstring>

bool MemoryCanvas::Make(int width, int height) {
  Free();
  w = width;
  h = height;
  mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi;
  std::memset(&bi, 0, sizeof(bi));
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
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
  if (old) SelectObject(mem, old);
  if (dib) DeleteObject(dib);
  if (mem) DeleteDC(mem);
  *this = MemoryCanvas();
}
