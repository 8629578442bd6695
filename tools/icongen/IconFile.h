// Writes .ico and .cur files from RGBA images.
//
// An .ico/.cur file is a 6-byte header (0, type, count), count 16-byte
// directory entries and the images. Each image is a DIB as Windows keeps it in
// icon resources: a BITMAPINFOHEADER whose height counts the colour bitmap and
// the mask together, the palette (1 and 4 bpp), the colour bitmap and the
// 1 bpp AND mask, both bottom-up with rows padded to 4 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace icongen {

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Pixels top-down, row by row; alpha 0 is transparent. For 1 and 4 bpp every
// other pixel must be opaque, and its colour is mapped to the nearest entry of
// the image's palette.
struct Image {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;  // 1, 4 or 32
  std::vector<Rgba> pixels;
};

// The standard 16-colour VGA palette in the order Windows uses.
extern const Rgba kVgaPalette[16];

// The image as it is stored in an icon file or resource.
std::vector<uint8_t> EncodeDib(const Image& image);

std::vector<uint8_t> EncodeIconFile(const std::vector<Image>& images);
std::vector<uint8_t> EncodeCursorFile(const Image& image, int hotX, int hotY);

// Size of the images as an icon group in resource form: 6-byte header,
// 14-byte entries, then the DIBs back to back.
size_t ResourceGroupSize(const std::vector<Image>& images);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace icongen
