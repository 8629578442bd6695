// The favourites menu compile and the hook library's reading of its result:
// any hierarchy, label and target, compiled into a region of any size, stays
// inside the region, passes the hook library's check, and each favourite's id
// leads to its own target.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FavNames.h"
#include "FavRegion.h"
#include "FuzzCheck.h"
#include "MenuCompiler.h"
#include "MenuItem.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

// VMH_AddMenuItem under a single-byte code page: each byte widens to one unit.
int Writer(uint8_t* dest, const char* text, uint32_t id, int isPopup, int isLast) {
  static uint16_t wide[kMenuTextUnits];
  size_t i = 0;
  for (; text[i] && i < kMenuTextUnits - 1; ++i) wide[i] = uint8_t(text[i]);
  wide[i] = 0;
  return WriteMenuItem(dest, text, wide, id, isPopup != 0, isLast != 0);
}

void Grow(FuzzedDataProvider& in, MenuEntry* node, int depth, int* budget) {
  while (*budget > 0 && in.remaining_bytes() && in.ConsumeBool()) {
    --*budget;
    MenuEntry child;
    child.label = in.ConsumeRandomLengthString(in.ConsumeBool() ? 12 : 1100);
    if (depth < 6 && in.ConsumeBool()) Grow(in, &child, depth + 1, budget);
    if (child.children.empty()) child.target = in.ConsumeRandomLengthString(300);
    node->children.push_back(std::move(child));
  }
}

void Flatten(const MenuEntry& node, std::vector<const MenuEntry*>* out) {
  for (const MenuEntry& c : node.children) {
    out->push_back(&c);
    Flatten(c, out);
  }
}

struct Visit {
  const uint8_t* region;
  size_t size;
  int32_t table;
  const std::vector<const MenuEntry*>* entries;
  size_t compiled;
  size_t index = 0;
};

// The compiled entries come first, in tree order; their leaves' ids lead
// to their targets (up to the first zero: the table holds C strings).
void CheckItem(void* ctx, const TemplateItem& item) {
  auto* v = static_cast<Visit*>(ctx);
  size_t i = v->index++;
  if (i >= v->compiled) return;
  const MenuEntry& e = *(*v->entries)[i];
  FUZZ_CHECK(((item.flags & 0x01) != 0) == !e.children.empty());
  if (!e.children.empty()) return;
  const char* target = FavoriteTarget(v->region, v->size, v->table, item.id);
  FUZZ_CHECK(target != nullptr);
  // A target no reader takes (over 279 characters) is stored empty.
  const char* expected = std::strlen(e.target.c_str()) > kTextTargetMax ? "" : e.target.c_str();
  FUZZ_CHECK(std::strcmp(target, expected) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  size_t regionSize = in.ConsumeBool() ? size_t(kFavMenuSize)
                                       : in.ConsumeIntegralInRange<size_t>(0, 4096) & ~size_t(3);
  MenuTexts texts{in.ConsumeRandomLengthString(40), in.ConsumeRandomLengthString(40)};
  MenuEntry root;
  int budget = 400;
  Grow(in, &root, 0, &budget);

  // The region at its exact size, so that a write past it is caught.
  std::unique_ptr<uint8_t[]> region(new uint8_t[regionSize ? regionSize : 1]);
  static PathTable table;
  CompileResult r = CompileMenu(root, texts, Writer, region.get(), regionSize, &table);
  std::vector<const MenuEntry*> entries;
  Flatten(root, &entries);
  if (r.templateLength == 0) return 0;
  FUZZ_CHECK(size_t(r.entries + r.leftOut) == entries.size());
  FUZZ_CHECK(r.templateLength + table.length() <= regionSize);

  int32_t tableOffset = int32_t(r.templateLength);
  FUZZ_CHECK(CheckFavoritesRegion(region.get(), regionSize, tableOffset));
  Visit visit{region.get(), regionSize, tableOffset, &entries, size_t(r.entries)};
  FUZZ_CHECK(WalkMenuTemplate(region.get(), size_t(tableOffset) - 2, CheckItem, &visit) != 0);
  return 0;
}
