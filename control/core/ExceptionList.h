// The exceptions table as the exceptions page edits it: one item per entry,
// a program name (a path or a fragment of one) and its flags byte. An entry
// of the block is "ff name": the flags as two lower-case hex digits, a
// blank, the name, all lower case. OS-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "SharedBlock.h"

namespace trv {

struct ExceptionItem {
  std::string name;
  uint8_t flags = 0;
};

// Flags of a freshly added program: resized in both directions.
constexpr uint8_t kNewExceptionFlags = 0x0c;

// ASCII letters A to Z lowered; everything else kept.
std::string LowerAscii(std::string text);

// The flags byte from an entry's first two characters, high digit first;
// either case of the hex digits is read (see ExceptionHexDigit). A digit
// missing from a too short entry counts as 0.
uint8_t ExceptionItemFlags(const char* entry);

// The entry's name: the text from its fourth character on, empty when the
// entry is shorter.
std::string ExceptionItemName(const char* entry);

// "%02x %s" of flags and name, lower-cased, cut to fit a 264-byte entry.
std::string MakeExceptionEntry(const ExceptionItem& item);

// The block's entries in table order; a count outside 0..64 is clamped.
std::vector<ExceptionItem> ReadExceptions(const SharedBlock* b);

// Writes the items as the block's entries and sets nExceptions. Never writes
// beyond the 64th entry: returns false, and writes nothing, for more items.
bool WriteExceptions(SharedBlock* b, const std::vector<ExceptionItem>& items);

}  // namespace trv
