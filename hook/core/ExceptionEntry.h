// Exception entries of the shared block: "FF name", two hex digits of flags,
// one separator, then a lower-case fragment of a program path. The block may
// hold junk, so every read stays inside the 264-byte entry and the count is
// clamped. OS-free: no windows.h here.
#pragma once
#include <cstdint>

#include "SharedBlock.h"

namespace trv {

// '0'..'9' and 'a'..'f' as usual; any other character is its code minus 55,
// which also makes 'A'..'F' come out as 10..15.
int ExceptionHexDigit(char c);

// The flags byte of an entry (its first two characters).
uint8_t ExceptionFlagsByte(const char* entry);

// The WindowSlot::dwFlags bits that a flags byte without EX_IGNORE adds.
uint32_t ExceptionSlotFlags(uint8_t flags);

// True when the entry's name occurs in `lowerPath` (case-sensitive). An entry
// without a name matches nothing.
bool ExceptionMatches(const char* entry, const char* lowerPath);

struct ExceptionResult {
  bool excluded;     // an EX_IGNORE entry matched
  uint32_t dwFlags;  // bits added by the other matching entries
};

// Applies every valid entry of the block, in order, to a program path.
ExceptionResult ApplyExceptions(const SharedBlock* b, const char* lowerPath);

}  // namespace trv
