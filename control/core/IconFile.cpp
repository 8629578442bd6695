/*
 * Turns an .ico file into an icon group followed by its images, checking sizes and offsets taken
 * from the file against both the file's length and the room left. ReadIconFile opens the file and
 * lets BuildGroup assemble the result in a private buffer, where a length of 0 stands for failure.
 * The caller's area is written once, after the file is closed, so it never holds a half-built
 * group.
 */
#include "IconFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace trv {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kFileEntrySize = 16;   // .ico directory entry
constexpr size_t kGroupEntrySize = 14;  // resource-form group entry
constexpr uint16_t kFirstImageId = 1000;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  // The top byte is widened to unsigned first; shifted as an int, 0x80 or more would reach the
  // sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Derived from the colour count, as the group entries expect it.
uint16_t BitCount(uint8_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 16) return 4;
  return 8;
}

bool ReadExactly(FILE* f, void* to, size_t size) {
  return std::fread(to, 1, size, f) == size;
}

long FileSize(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
  return std::fseek(f, 0, SEEK_SET) == 0 ? size : -1;
}

// Builds the icon group in group (zero-filled, group.size() bytes); returns
// its length or 0.
size_t BuildGroup(FILE* f, std::vector<uint8_t>& group) {
  long fileSize = FileSize(f);
  uint8_t header[kHeaderSize];
  if (fileSize < 0 || !ReadExactly(f, header, sizeof(header))) return 0;
  size_t count = Get16(header + 4);
  // One image gives 6 + 14 = 20, which is also where its data will start.
  size_t used = kHeaderSize + kGroupEntrySize * count;
  if (used > group.size()) return 0;

  std::vector<uint8_t> directory(kFileEntrySize * count);
  if (!ReadExactly(f, directory.data(), directory.size())) return 0;

  Put16(&group[0], 0);
  Put16(&group[2], 1);
  Put16(&group[4], static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* in = &directory[kFileEntrySize * i];
    uint8_t* out = &group[kHeaderSize + kGroupEntrySize * i];
    std::memcpy(out, in, 4);  // width, height, colour count, reserved
    Put16(out + 4, 1);
    Put16(out + 6, BitCount(in[2]));
    Put32(out + 8, Get32(in + 8));
    // The id takes the place of the file entry's 32-bit data offset, hence 14 bytes instead of 16.
    Put16(out + 12, kFirstImageId + static_cast<uint32_t>(i));
  }

  for (size_t i = 0; i < count; ++i) {
    const uint8_t* in = &directory[kFileEntrySize * i];
    uint32_t size = Get32(in + 8);
    uint32_t offset = Get32(in + 12);
    // used never exceeds group.size() here, so the subtraction cannot wrap.
    if (size > group.size() - used) return 0;
    // Testing offset first keeps the subtraction below from wrapping.
    if (offset > static_cast<unsigned long>(fileSize) ||
        size > static_cast<unsigned long>(fileSize) - offset)
      return 0;
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    if (!ReadExactly(f, &group[used], size)) return 0;
    used += size;
  }
  return used;
}

}  // namespace

size_t ReadIconFile(const char* fileName, void* area, size_t areaSize) {
  if (!fileName || !area) return 0;
  FILE* f = std::fopen(fileName, "rb");
  if (!f) return 0;
  std::vector<uint8_t> group(areaSize, 0);
  size_t used = areaSize >= kHeaderSize ? BuildGroup(f, group) : 0;
  std::fclose(f);
  // The whole area is replaced, so no bytes of an earlier icon remain behind a shorter one.
  if (used == 0) std::memset(area, 0, areaSize);
  else std::memcpy(area, group.data(), areaSize);
  return used;
}

}  // namespace trv
