#include "MenuCompiler.h"

#include <cstring>

#include "FavNames.h"
#include "SharedBlock.h"

namespace trv {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTemplateEnd = 2;    // the two zero bytes after the last item
constexpr size_t kTextUnits = 1023;   // units the item writer converts at most
constexpr size_t kItemStateOffset = 4;
constexpr uint32_t kStateGrayed = 0x3;  // MFS_DISABLED | MFS_GRAYED
constexpr uint32_t kMaxId = 0xFFFF;
constexpr uint32_t kClosingId = 1;
constexpr size_t kTableGrowth = 4096;

// An entry of the hierarchy in tree order.
struct Flat {
  const MenuEntry* entry;
  size_t subtree;   // entries in its subtree, itself included
  size_t itemRoom;  // room for its item
  size_t tableRoom; // bytes it adds to the path table
};

// The hook library refuses a region holding a target longer than a text
// favourite can be; such a leaf's string is stored empty.
const char* TableString(const MenuEntry& leaf) {
  const char* target = leaf.target.c_str();
  return std::strlen(target) > kTextTargetMax ? "" : target;
}

size_t Flatten(const MenuEntry& node, std::vector<Flat>* out) {
  size_t index = out->size();
  bool leaf = node.children.empty();
  out->push_back(Flat{&node, 1, MenuItemBound(node.label, !leaf),
                      leaf ? std::strlen(TableString(node)) + 1 : 0});
  for (const MenuEntry& child : node.children) (*out)[index].subtree += Flatten(child, out);
  return (*out)[index].subtree;
}

// Number of entries, in tree order, that fit with `tail` bytes kept for the
// closing items. A submenu whose first child does not fit is left out too.
size_t CountFitting(const std::vector<Flat>& flat, size_t size, size_t tail) {
  size_t items = kHeaderSize;
  size_t table = std::strlen(kPathTableFiller);
  size_t fit = 0;
  while (fit < flat.size()) {
    const Flat& f = flat[fit];
    if (table > kMaxId) break;  // its id would not be a 16-bit offset
    if (items + f.itemRoom + tail + table + f.tableRoom > size) break;
    items += f.itemRoom;
    table += f.tableRoom;
    ++fit;
  }
  while (fit > 1 && !flat[fit - 1].entry->children.empty()) --fit;
  return fit;
}

class Writer {
 public:
  Writer(MenuItemWriter write, uint8_t* dest, PathTable* table, const std::vector<Flat>& flat,
         size_t cut)
      : write_(write), dest_(dest), table_(table), flat_(flat), cut_(cut) {}

  size_t position() const { return position_; }

  // Items of node's children, each level's last one marked last except at the top.
  void Level(const MenuEntry& node, bool top) {
    for (size_t j = 0; j < node.children.size() && next_ < cut_; ++j) {
      const MenuEntry& child = node.children[j];
      size_t after = next_ + flat_[next_].subtree;
      bool last = !top && (j + 1 == node.children.size() || after >= cut_);
      bool popup = !child.children.empty();
      ++next_;
      Add(child.label.c_str(), uint32_t(table_->length()) & kMaxId, popup, last);
      if (popup) {
        Level(child, false);
      } else {
        table_->Append(TableString(child));
      }
    }
  }

  size_t Add(const char* text, uint32_t id, bool popup, bool last) {
    size_t at = position_;
    position_ += size_t(write_(dest_ + at, text, id, popup ? 1 : 0, last ? 1 : 0));
    return at;
  }

  void Gray(size_t itemAt) {
    uint8_t* state = dest_ + itemAt + kItemStateOffset;
    for (int i = 0; i < 4; ++i) state[i] = uint8_t(kStateGrayed >> (8 * i));
  }

  void EndTemplate() { position_ += kTemplateEnd; }

 private:
  MenuItemWriter write_;
  uint8_t* dest_;
  PathTable* table_;
  const std::vector<Flat>& flat_;
  size_t cut_;
  size_t next_ = 1;  // flat index of the next entry; 0 is the root
  size_t position_ = kHeaderSize;
};

}  // namespace

void PathTable::Reset() {
  length_ = 0;
  Append(kPathTableFiller);
  length_ -= 1;  // the filler has no terminator
}

void PathTable::Append(const std::string& text) {
  size_t n = std::strlen(text.c_str()) + 1;
  if (buffer_.empty()) buffer_.resize(kTableGrowth);
  if (length_ + n >= buffer_.size()) buffer_.resize(length_ + n + kTableGrowth);
  std::memcpy(buffer_.data() + length_, text.c_str(), n);
  length_ += n;
}

size_t MenuItemBound(const std::string& text, bool popup) {
  if (!popup && text.compare(0, 3, kSeparatorText) == 0) return 16;
  // Converted text never has more units than the ANSI text has bytes, and the
  // length grows with the units: exact for single-byte code pages.
  size_t units = std::strlen(text.c_str());
  if (units > kTextUnits) units = kTextUnits;
  size_t n = 16 + 2 * units;  // type, state, id, flags, text and terminator
  if (n % 4) n += 2;
  return popup ? n + 4 : n;  // a submenu item adds its help id
}

CompileResult CompileMenu(const MenuEntry& root, const MenuTexts& texts, MenuItemWriter writer,
                          uint8_t* dest, size_t size, PathTable* table) {
  CompileResult result;
  std::vector<Flat> flat;
  Flatten(root, &flat);

  const size_t closing =
      MenuItemBound(kSeparatorText, false) + MenuItemBound(texts.closing, false) + kTemplateEnd;
  const size_t note = MenuItemBound(texts.leftOut, false);
  const size_t entries = flat.size() - 1;
  if (kHeaderSize + closing + note + std::strlen(kPathTableFiller) > size) return result;

  // flat[0] is the root: it takes no room of its own.
  flat[0].itemRoom = flat[0].tableRoom = 0;
  size_t cut = CountFitting(flat, size, closing);
  if (cut < flat.size()) cut = CountFitting(flat, size, closing + note);

  std::memset(dest, 0, size);
  dest[0] = 1;  // version 1: extended template
  dest[2] = 4;  // the items start 4 bytes after this field
  table->Reset();

  Writer w(writer, dest, table, flat, cut);
  w.Level(root, true);
  result.entries = int(cut - 1);
  result.leftOut = int(entries - result.entries);
  if (result.leftOut > 0) w.Gray(w.Add(texts.leftOut.c_str(), 0, false, false));
  w.Add(kSeparatorText, 0, false, false);
  w.Add(texts.closing.c_str(), kClosingId, false, true);
  w.EndTemplate();

  std::memcpy(dest + w.position(), table->data(), table->length());
  result.templateLength = uint32_t(w.position());
  return result;
}

std::string ShortcutTableString(const char* target, bool isFolder) {
  std::string s = target ? target : "";
  if (isFolder && !s.empty() && s.back() != '\\') s += '\\';
  return s;
}

}  // namespace trv
