/*
 * Serialises images into icon and cursor files held in memory, and writes such buffers to disk.
 * Both file kinds go through EncodeFile, which encodes each image with EncodeDib and then lays out
 * header, directory and image data. EncodeDib validates its image first, so a bad size or bit
 * depth ends in std::invalid_argument before any file bytes exist. The helpers append to the end
 * of one growing buffer, so the order of the calls is the file layout.
 */
#include "IconFile.h"

#include <cstdio>
#include <stdexcept>

namespace icongen {

const Rgba kVgaPalette[16] = {
    {0, 0, 0, 255},       {128, 0, 0, 255},   {0, 128, 0, 255},   {128, 128, 0, 255},
    {0, 0, 128, 255},     {128, 0, 128, 255}, {0, 128, 128, 255}, {192, 192, 192, 255},
    {128, 128, 128, 255}, {255, 0, 0, 255},   {0, 255, 0, 255},   {255, 255, 0, 255},
    {0, 0, 255, 255},     {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255},
};

namespace {

const Rgba kMonoPalette[2] = {{0, 0, 0, 255}, {255, 255, 255, 255}};

// Low byte first, as the format requires; bits above the 16th are dropped.
void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Rounds up to whole 32-bit words: 18 pixels at 4 bpp are 72 bits, (72 + 31) / 32 = 3 words, 12
// bytes.
int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

int PaletteSize(int bits) { return bits == 1 ? 2 : bits == 4 ? 16 : 0; }

// For 32 bpp this also returns the VGA table, but PaletteSize is 0 then, so no entry is read.
const Rgba* PaletteOf(int bits) { return bits == 1 ? kMonoPalette : kVgaPalette; }

// Squared RGB distance, ignoring alpha. On a tie the lower index wins: grey 160 is equally far
// from 192 (index 7) and 128 (index 8) and becomes 7.
int NearestIndex(const Rgba* palette, int count, Rgba c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The limit of 256 comes from the directory, which has one byte for each dimension. The pixel
// count must match exactly because the row writers index without further checks.
void CheckImage(const Image& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256 ||
      image.pixels.size() != size_t(image.width) * image.height)
    throw std::invalid_argument("bad image size");
  if (image.bitsPerPixel != 1 && image.bitsPerPixel != 4 && image.bitsPerPixel != 32)
    throw std::invalid_argument("unsupported bits per pixel");
}

void PutColourRow(std::vector<uint8_t>& out, const Image& image, int y) {
  const Rgba* row = &image.pixels[size_t(y) * image.width];
  int bits = image.bitsPerPixel;
  size_t start = out.size();
  if (bits == 32) {
    for (int x = 0; x < image.width; ++x) {
      Rgba p = row[x];
      // Windows combines colour with the background where the mask bit is set, so a clear pixel
      // must be zero whatever colour it carried. The palette branch uses index 0, black in both
      // palettes, for the same reason.
      if (p.a == 0) p = {0, 0, 0, 0};
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
  } else {
    const Rgba* palette = PaletteOf(bits);
    int perByte = 8 / bits;
    for (int x = 0; x < image.width; x += perByte) {
      uint8_t byte = 0;
      for (int k = 0; k < perByte; ++k) {
        int index = 0;
        if (x + k < image.width && row[x + k].a != 0)
          index = NearestIndex(palette, PaletteSize(bits), row[x + k]);
        // The leftmost pixel takes the highest bits: at 4 bpp the shifts are 4 and 0, at 1 bpp 7
        // down to 0. Positions past the row's end stay 0.
        byte |= index << (8 - bits * (k + 1));
      }
      out.push_back(byte);
    }
  }
  // Pads with zeros relative to this row's start, since the buffer already holds earlier data.
  out.resize(start + RowBytes(image.width, bits), 0);
}

void PutMaskRow(std::vector<uint8_t>& out, const Image& image, int y) {
  const Rgba* row = &image.pixels[size_t(y) * image.width];
  size_t start = out.size();
  for (int x = 0; x < image.width; x += 8) {
    uint8_t byte = 0;
    for (int k = 0; k < 8 && x + k < image.width; ++k)
      if (row[x + k].a == 0) byte |= 0x80 >> k;
    out.push_back(byte);
  }
  out.resize(start + RowBytes(image.width, 1), 0);
}

// Directory entry fields shared by .ico and .cur; the two 16-bit fields in
// the middle are planes and bit count for icons, the hot spot for cursors.
void PutEntry(std::vector<uint8_t>& out, const Image& image, unsigned field1, unsigned field2,
              uint32_t size, uint32_t offset) {
  // A size of 256 is stored as 0, which the format reads as 256.
  out.push_back(image.width & 0xff);
  out.push_back(image.height & 0xff);
  out.push_back(PaletteSize(image.bitsPerPixel));
  out.push_back(0);
  Put16(out, field1);
  Put16(out, field2);
  Put32(out, size);
  Put32(out, offset);
}

std::vector<uint8_t> EncodeFile(const std::vector<Image>& images, unsigned type, int hotX,
                                int hotY) {
  // The images are encoded first because the directory precedes them yet needs their sizes.
  std::vector<std::vector<uint8_t>> dibs;
  for (const Image& image : images) dibs.push_back(EncodeDib(image));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, images.size());
  // Offsets count from the start of the file: with three images the first one begins at 6 + 48 =
  // 54.
  uint32_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    if (type == 2)
      PutEntry(out, images[i], hotX, hotY, dibs[i].size(), offset);
    else
      PutEntry(out, images[i], 1, images[i].bitsPerPixel, dibs[i].size(), offset);
    offset += dibs[i].size();
  }
  for (const auto& dib : dibs) out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeDib(const Image& image) {
  CheckImage(image);
  int bits = image.bitsPerPixel;
  std::vector<uint8_t> out;
  uint32_t colourBytes = RowBytes(image.width, bits) * image.height;
  uint32_t maskBytes = RowBytes(image.width, 1) * image.height;
  Put32(out, 40);
  Put32(out, image.width);
  Put32(out, image.height * 2);  // colour bitmap and mask
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // BI_RGB
  Put32(out, colourBytes + maskBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  const Rgba* palette = PaletteOf(bits);
  for (int i = 0; i < PaletteSize(bits); ++i)
    out.insert(out.end(), {palette[i].b, palette[i].g, palette[i].r, 0});
  // Rows run bottom-up, and the whole colour bitmap comes before the mask.
  for (int y = image.height - 1; y >= 0; --y) PutColourRow(out, image, y);
  for (int y = image.height - 1; y >= 0; --y) PutMaskRow(out, image, y);
  return out;
}

std::vector<uint8_t> EncodeIconFile(const std::vector<Image>& images) {
  return EncodeFile(images, 1, 0, 0);
}

std::vector<uint8_t> EncodeCursorFile(const Image& image, int hotX, int hotY) {
  return EncodeFile({image}, 2, hotX, hotY);
}

// A resource entry is 2 bytes shorter than a file entry because it holds a 16-bit id instead of a
// 32-bit offset. 4 bpp images of 12, 16 and 18 pixels take 248 + 296 + 392 bytes, so the group is
// 48 + 936 = 984.
size_t ResourceGroupSize(const std::vector<Image>& images) {
  size_t size = 6 + 14 * images.size();
  for (const Image& image : images) size += EncodeDib(image).size();
  return size;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write, and its result counts
  // because buffered data may fail only then. A failed write can leave a partial file behind.
  return std::fclose(f) == 0 && ok;
}

}  // namespace icongen
