// The compiled favourites region as the hook library reads it from the
// shared block, where any process may have left junk: whatever the check
// lets through, the menu loader reads without leaving the template (modelled
// here on the extended-template format the loader reads, unchecked), and
// every favourite's id names a terminated target inside the region. The
// control program's tray menu reads the same targets as the hook library.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FavRegion.h"
#include "FuzzCheck.h"
#include "SharedBlock.h"
#include "TrayMenuCore.h"

using namespace trv;

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | uint32_t(U16(p + 2)) << 16; }

struct Loader {
  const uint8_t* region;
  size_t end;  // the loader must not read at or past this
  size_t size;
  int32_t table;
  int items = 0;

  // One menu level, item by item until the one flagged last; false where the
  // loader would read past the template or meet an item it must not get.
  bool Level(size_t* pos, int depth) {
    if (depth > kMaxMenuDepth) return false;
    for (;;) {
      size_t p = *pos;
      if (p + 14 > end) return false;
      uint32_t type = U32(region + p), id = U32(region + p + 8);
      uint16_t flags = U16(region + p + 12);
      if (type != 0 && type != 0x800) return false;  // owner-drawn or bitmap items
      p += 14;
      while (true) {
        if (p + 2 > end) return false;
        uint16_t unit = U16(region + p);
        p += 2;
        if (unit == 0) break;
      }
      p = (p + 3) & ~size_t(3);
      ++items;
      if (flags & 0x01) {
        p += 4;  // help id
        if (p > end) return false;
        *pos = p;
        if (!Level(pos, depth + 1)) return false;
      } else {
        *pos = p;
        if (id >= uint32_t(kFirstFavoriteId)) {
          const char* target = FavoriteTarget(region, size, table, id);
          if (!target) return false;
          size_t at = size_t(reinterpret_cast<const uint8_t*>(target) - region);
          FUZZ_CHECK(at == size_t(table) + id);
          FUZZ_CHECK(std::memchr(target, 0, size - at) != nullptr);
        }
      }
      if (flags & 0x80) return true;
    }
  }
};

int Visited(const uint8_t* region, size_t end) {
  int count = 0;
  WalkMenuTemplate(region, end, [](void* ctx, const TemplateItem&) { ++*static_cast<int*>(ctx); },
                   &count);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t table = int32_t(U32(data));
  // The region at the input's length (within the block's), DWORD-aligned as
  // the block keeps it, so that a read past it is caught.
  size_t regionSize = size - 4 < size_t(kFavMenuSize) ? size - 4 : size_t(kFavMenuSize);
  std::unique_ptr<uint8_t[]> region(new uint8_t[regionSize ? regionSize : 1]);
  std::memcpy(region.get(), data + 4, regionSize);

  for (uint32_t id : {0u, 10u, U32(data) >> 16, uint32_t(regionSize), uint32_t(regionSize) - 1}) {
    const char* target = FavoriteTarget(region.get(), regionSize, table, id);
    std::string trayTarget;
    bool trayRead = ReadPathTableString(region.get(), regionSize, table, id, &trayTarget);
    FUZZ_CHECK(!trayRead || (target && trayTarget == target));
    if (!target) continue;
    // The tray menu and the hook library both take targets of up to 279
    // characters; the tray menu skips empty ones.
    size_t length = std::strlen(target);
    FUZZ_CHECK(trayRead == (length > 0 && length <= 279));
    size_t at = size_t(reinterpret_cast<const uint8_t*>(target) - region.get());
    FUZZ_CHECK(at < regionSize && std::memchr(target, 0, regionSize - at) != nullptr);
  }
  size_t walked = WalkMenuTemplate(region.get(), regionSize, nullptr, nullptr);
  FUZZ_CHECK(walked <= regionSize);

  if (!CheckFavoritesRegion(region.get(), regionSize, table)) return 0;
  Loader loader{region.get(), size_t(table) - 2, regionSize, table};
  size_t pos = 4 + U16(region.get() + 2);
  FUZZ_CHECK(loader.Level(&pos, 0));
  FUZZ_CHECK(loader.items == Visited(region.get(), size_t(table) - 2));
  return 0;
}
