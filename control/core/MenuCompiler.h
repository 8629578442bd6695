// Compiling the favourites hierarchy into the menu region of the shared block.
// The region holds, from its start:
//
//   u16 1, u16 4, u32 0     extended menu template header
//   items                   one per entry in tree order, written by the
//                           hook library's item writer (VMH_AddMenuItem)
//   u16 0                   end of the template; its length T is stored
//                           in favPoolOffset
//   path table at T         "0123456789", then each leaf's target string
//                           with its terminator, in compile order
//
// The command id of an entry is the table's length when the entry is added,
// so a leaf's id is the offset of its own string in the table (10 and up);
// ids 0 to 9 are fixed commands (0 separators and notes, 1 the closing entry).
// Nothing is written past the region, and no id reaches 65536 (ids are 16-bit
// in the template): entries that do not fit are left out from the first one
// that does not fit, and a disabled note before the closing entries says so.
// OS-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HookExports.h"

namespace trv {

// Writes one template item at dest and returns its length: the hook
// library's VMH_AddMenuItem, or a stand-in of the same type.
typedef hookexports::AddMenuItemFn MenuItemWriter;

// One level of the hierarchy as the compiler sees it.
struct MenuEntry {
  std::string label;
  std::string target;               // a leaf's string in the path table; one longer
                                    // than 279 characters is stored empty (no reader
                                    // takes it, and the hook library would refuse the menu)
  std::vector<MenuEntry> children;  // not empty: a submenu
};

// The staging buffer of the path table: it keeps its memory between
// compilations (4096 bytes at first use, growing by 4096 past what is needed).
class PathTable {
 public:
  // Length 0, then the ten characters "0123456789".
  void Reset();
  // Appends text up to its first zero, and the terminator.
  void Append(const std::string& text);
  size_t length() const { return length_; }
  size_t capacity() const { return buffer_.size(); }
  const char* data() const { return buffer_.data(); }

 private:
  std::vector<char> buffer_;
  size_t length_ = 0;
};

struct MenuTexts {
  std::string closing;  // the last entry, id 1
  std::string leftOut;  // the disabled note shown when entries were left out
};

struct CompileResult {
  uint32_t templateLength = 0;  // T; 0 when nothing was compiled
  int entries = 0;              // entries of the hierarchy in the menu
  int leftOut = 0;              // entries that did not fit
};

// Zeroes size bytes at dest and compiles root's descendants there, the path
// table collected in *table. Nothing is written when size cannot hold even an
// empty menu with its note. dest must be DWORD-aligned for the menu loader.
CompileResult CompileMenu(const MenuEntry& root, const MenuTexts& texts, MenuItemWriter writer,
                          uint8_t* dest, size_t size, PathTable* table);

// A shortcut's string in the path table: its target, with a backslash added
// when the target is a folder that has none at its end (an empty one stays empty).
std::string ShortcutTableString(const char* target, bool isFolder);

// Room for an item: VMH_AddMenuItem writes at most this much for the text.
size_t MenuItemBound(const std::string& text, bool popup);

}  // namespace trv
