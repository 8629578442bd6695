/*
 * Checks the favourites region before use and looks up targets in its path table.
 * CheckFavoritesRegion first verifies the table's position, its filler and the two zero bytes
 * before it, then has WalkMenuTemplate step through the items below the table. The walk hands each
 * item to CheckId, which asks FavoriteTarget whether the command id leads to a usable string.
 * Offsets are tested against the given end before the bytes behind them are read.
 */
#include "FavRegion.h"

#include "SharedBlock.h"

namespace trv {

namespace {

constexpr uint16_t kTemplateVersion = 1;
constexpr size_t kHeaderLen = 8;     // u16 version, u16 offset, u32 help id
constexpr size_t kItemFixedLen = 14;  // type, state, id, flags
constexpr uint32_t kTypeSeparator = 0x800;
constexpr uint32_t kStateAllowed = 0x3 | 0x8 | 0x80 | 0x1000;  // grayed, checked, hilite, default
constexpr uint16_t kFlagPopup = 0x01;
constexpr uint16_t kFlagLast = 0x80;
constexpr size_t kFillerLen = sizeof kPathTableFiller - 1;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t Get32(const uint8_t* p) { return Get16(p) | (uint32_t(Get16(p + 2)) << 16); }

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// Offset just past the terminator of the UTF-16 text at pos, or 0 when none before end.
size_t TextEnd(const uint8_t* region, size_t pos, size_t end) {
  for (; pos + 2 <= end; pos += 2)
    if (Get16(region + pos) == 0) return pos + 2;
  return 0;
}

// Owner-drawn or bitmap items would reach the host's window procedure.
bool PlainItem(const TemplateItem& item) {
  return (item.type == 0 || item.type == kTypeSeparator) && (item.state & ~kStateAllowed) == 0 &&
         (item.flags & ~(kFlagPopup | kFlagLast)) == 0;
}

struct IdCheck {
  const uint8_t* region;
  size_t size;
  int32_t tableOffset;
  bool ok;
};

// A visitor cannot stop the walk, so a bad id is recorded in ctx: ok starts true and is only ever
// cleared. Submenu items and ids below kFirstFavoriteId have no target and pass unchecked.
void CheckId(void* ctx, const TemplateItem& item) {
  auto* check = static_cast<IdCheck*>(ctx);
  if (item.flags & kFlagPopup || item.id < uint32_t(kFirstFavoriteId)) return;
  if (!FavoriteTarget(check->region, check->size, check->tableOffset, item.id)) check->ok = false;
}

}  // namespace

size_t WalkMenuTemplate(const uint8_t* region, size_t end, TemplateVisitor visit, void* ctx) {
  if (!region || end < kHeaderLen || Get16(region) != kTemplateVersion) return 0;
  // The header's offset counts from byte 4, so an offset of 4 puts the first item at byte 8, right
  // after the help id.
  size_t pos = 4 + size_t(Get16(region + 2));
  if (pos < kHeaderLen || pos % 4 != 0) return 0;

  bool popupWasLast[kMaxMenuDepth];
  int depth = 0;
  for (;;) {
    if (pos + kItemFixedLen > end) return 0;
    TemplateItem item = {Get32(region + pos), Get32(region + pos + 4), Get32(region + pos + 8),
                         Get16(region + pos + 12), depth};
    if (!PlainItem(item)) return 0;
    size_t next = TextEnd(region, pos + kItemFixedLen, end);
    if (next == 0) return 0;
    // Items start on multiples of 4. An item at 8 with the text "a" has its text at 22 and ends at
    // 26, so the next one starts at 28.
    next = Align4(next);
    if (item.flags & kFlagPopup) next += 4;  // help id
    if (next > end) return 0;
    if (visit) visit(ctx, item);
    pos = next;

    if (item.flags & kFlagPopup) {
      if (depth + 1 >= kMaxMenuDepth) return 0;
      // Remembers whether this submenu item closes its own level; that can only take effect once
      // the submenu's items are done.
      popupWasLast[depth++] = (item.flags & kFlagLast) != 0;
      continue;
    }
    if (!(item.flags & kFlagLast)) continue;
    // A level ends; so does each enclosing one whose submenu item was its last.
    for (;;) {
      // With a last item at depth 2 and both enclosing submenu items marked last, depth drops to
      // 1, then 0, and the walk ends. If the outermost was not last, the loop breaks and the next
      // item is read at depth 0.
      if (depth == 0) return pos;
      if (!popupWasLast[--depth]) break;
    }
  }
}

const char* FavoriteTarget(const uint8_t* region, size_t size, int32_t tableOffset, uint32_t id) {
  if (!region || tableOffset < 0 || id < uint32_t(kFirstFavoriteId)) return nullptr;
  size_t start = size_t(tableOffset) + id;
  // The two terms are tested on their own as well as the sum, because the sum could wrap where
  // size_t has 32 bits.
  if (size_t(tableOffset) >= size || id >= size || start >= size) return nullptr;
  // The terminator may sit at index 279 at the latest, which allows exactly kMaxTargetLen
  // characters. An id that lands on a zero byte gives an empty string, not null.
  for (size_t i = start; i < size && i - start <= kMaxTargetLen; ++i)
    if (region[i] == 0) return reinterpret_cast<const char*>(region + start);
  return nullptr;
}

bool CheckFavoritesRegion(const uint8_t* region, size_t size, int32_t tableOffset) {
  // At least 10 bytes must precede the table: the 8-byte header and the two zero bytes read as
  // table[-2] and table[-1]. The offset is compared with size before the subtraction, which would
  // otherwise wrap.
  if (!region || tableOffset < int32_t(kHeaderLen + 2) || size_t(tableOffset) > size ||
      size - size_t(tableOffset) < kFillerLen)
    return false;
  const uint8_t* table = region + tableOffset;
  for (size_t i = 0; i < kFillerLen; ++i)
    if (table[i] != uint8_t(kPathTableFiller[i])) return false;
  if (table[-1] != 0 || table[-2] != 0) return false;

  IdCheck check = {region, size, tableOffset, true};
  size_t end = WalkMenuTemplate(region, size_t(tableOffset) - 2, CheckId, &check);
  return end != 0 && check.ok;
}

}  // namespace trv
