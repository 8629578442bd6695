/*
 * Picks one image out of an icon group held in memory and checks that its data is complete.
 * FindAreaImage adds up the byte counts of the entries to learn where each image starts, keeps the
 * one nearest in height and has IconDataFits examine it. The result points into the caller's area,
 * so it lasts only as long as that memory.
 */
#include "ButtonImage.h"

namespace trv {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 14;

uint32_t U16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The height is a single byte, so 256 is stored as 0.
int EntryHeight(const uint8_t* entry) { return entry[1] == 0 ? 256 : entry[1]; }

int Distance(int a, int b) { return a > b ? a - b : b - a; }

}  // namespace

int IconSizeFor(int buttonHeight) {
  if (buttonHeight >= 20) return 18;
  if (buttonHeight >= 17) return 16;
  return 12;
}

AreaImage FindAreaImage(const uint8_t* area, size_t areaSize, int size, ImageData* out) {
  if (!area || areaSize < kHeaderSize) return AreaImage::kBad;
  uint32_t count = U16(area + 4);
  if (count == 0) return AreaImage::kEmpty;
  // The images lie back to back after the last entry; two entries put the first image at 6 + 14 *
  // 2 = 34.
  size_t dataStart = kHeaderSize + kEntrySize * count;
  if (dataStart > areaSize) return AreaImage::kBad;

  int best = -1, bestDistance = 0;
  uint64_t offset = dataStart, bestOffset = 0;
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* entry = area + kHeaderSize + kEntrySize * k;
    uint32_t bytes = U32(entry + 8);
    // The sum is 64 bits wide and cannot wrap. One bad entry rejects the whole area, even if a
    // good match came before it.
    if (bytes == 0 || offset + bytes > areaSize) return AreaImage::kBad;
    int d = Distance(EntryHeight(entry), size);
    if (best < 0 || d < bestDistance) {
      best = int(k);
      bestDistance = d;
      bestOffset = offset;
    }
    offset += bytes;
  }
  // With a count above zero the first pass always sets best, so the index is not negative here.
  const uint8_t* entry = area + kHeaderSize + kEntrySize * best;
  out->bytes = area + bestOffset;
  out->size = U32(entry + 8);
  return IconDataFits(out->bytes, out->size) ? AreaImage::kFound : AreaImage::kBad;
}

bool IconDataFits(const uint8_t* data, uint32_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8) {
    bool png = true;
    for (int i = 0; i < 8; ++i) png = png && data[i] == kPng[i];
    if (png) return true;  // the decoder is bounded by the byte count
  }
  if (size < 40) return false;
  uint32_t headerSize = U32(data);
  int32_t width = int32_t(U32(data + 4));
  int32_t height = int32_t(U32(data + 8));  // image and mask together
  uint32_t planes = U16(data + 12), bits = U16(data + 14);
  uint32_t compression = U32(data + 16), colorsUsed = U32(data + 32);
  if (headerSize < 40 || headerSize > size) return false;
  if (width < 1 || width > 256 || height < 2 || height > 512 || planes != 1) return false;
  if (compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (colorsUsed > 256) return false;
  // A zero colour count means a full palette up to 8 bits, such as 256 entries at 8 bits, and none
  // above that.
  uint64_t colors = colorsUsed ? colorsUsed : (bits <= 8 ? 1u << bits : 0);
  uint64_t rows = (uint64_t(height) + 1) / 2;
  uint64_t imageStride = (uint64_t(width) * bits + 31) / 32 * 4;
  uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
  // For 16 by 16 at 32 bits the stored height is 32: 16 rows of 64 image and 4 mask bytes plus a
  // 40-byte header need 1128 bytes.
  uint64_t need = headerSize + colors * 4 + (imageStride + maskStride) * rows;
  return need <= size;
}

}  // namespace trv
