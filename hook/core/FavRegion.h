// Reading the compiled favourites region of the shared block: an extended
// menu template at its start, ending T - 2 bytes in (T = favPoolOffset), two
// zero bytes, then the path table "0123456789" followed by zero-terminated
// targets; a favourite's command id is the offset of its target in the table.
// Any process can write the block, and a compile that failed half-way leaves
// a partial template: nothing here trusts it. A region that does not check
// out is never handed to the menu loader. OS-free, no allocation.
#pragma once
#include <cstddef>
#include <cstdint>

namespace trv {

// Deeper than any folder tree whose paths fit 259 characters.
constexpr int kMaxMenuDepth = 130;
// A text favourite may hold up to 279 characters (a quoted program with its parameters).
constexpr size_t kMaxTargetLen = 279;

struct TemplateItem {
  uint32_t type;
  uint32_t state;
  uint32_t id;
  uint16_t flags;  // 0x01 opens a submenu, 0x80 ends its level
  int depth;       // 0 for the top level
};

// Called for each item in template order; ctx is the caller's.
typedef void (*TemplateVisitor)(void* ctx, const TemplateItem& item);

// Walks the template at region[0, end): header version 1, items of the types
// and flags the item writer produces, every text terminated and every item
// inside the range, nesting within kMaxMenuDepth. Returns the offset just
// past the last item, or 0 when the template is not well formed there.
// visit may be null.
size_t WalkMenuTemplate(const uint8_t* region, size_t end, TemplateVisitor visit, void* ctx);

// The target of favourite `id`, or null when the id does not name a string
// inside the table: below 10, past the region, no terminator within the
// region, or longer than kMaxTargetLen.
const char* FavoriteTarget(const uint8_t* region, size_t size, int32_t tableOffset, uint32_t id);

// True when the region can be loaded as a menu: the table starts with the
// filler inside the region, the template walks cleanly up to the table's two
// leading zero bytes, and every command id of 10 or more names a target.
bool CheckFavoritesRegion(const uint8_t* region, size_t size, int32_t tableOffset);

}  // namespace trv
