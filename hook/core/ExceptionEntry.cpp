/*
 * Turns the exception entries of the shared block into one verdict for a program path.
 * ApplyExceptions clamps the entry count, asks ExceptionMatches whether an entry's name occurs in
 * the path, and only then decodes the two flag digits. Results accumulate over the matching
 * entries, so a later entry can add bits but not take any away.
 */
#include "ExceptionEntry.h"

namespace trv {

namespace {

constexpr int kNameStart = 3;
constexpr int kNameMax = kExceptionLen - kNameStart;

int BoundedLength(const char* s, int max) {
  int n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

bool OccursIn(const char* name, int nameLen, const char* text) {
  for (const char* t = text; *t; ++t) {
    int i = 0;
    while (i < nameLen && t[i] == name[i]) ++i;
    if (i == nameLen) return true;
  }
  return false;
}

}  // namespace

int ExceptionHexDigit(char c) {
  int code = static_cast<unsigned char>(c);
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'a' && code <= 'f') return code - 'a' + 10;
  return code - 55;
}

uint8_t ExceptionFlagsByte(const char* entry) {
  // The cast keeps the low byte, so odd digits still give a defined value: "1G" is 1 * 16 + 16 =
  // 0x20.
  return static_cast<uint8_t>(ExceptionHexDigit(entry[0]) * 16 + ExceptionHexDigit(entry[1]));
}

uint32_t ExceptionSlotFlags(uint8_t flags) {
  uint32_t f = 0;
  if (flags & EX_NO_TOPMOST) f |= SF_NO_TOPMOST;
  // Each resize bit frees one dimension, so a lone bit sets the limit on the other one; with both
  // bits set no limit is added.
  switch (flags & (EX_RESIZE_HEIGHT | EX_RESIZE_WIDTH)) {
    case 0: f |= SF_NO_RESIZE; break;
    case EX_RESIZE_HEIGHT: f |= SF_KEEP_WIDTH; break;
    case EX_RESIZE_WIDTH: f |= SF_KEEP_HEIGHT; break;
    default: break;
  }
  if (flags & EX_NO_FAVREC) f |= SF_NO_FAVREC;
  if (flags & EX_NO_ROLLUP) f |= SF_NO_ROLLUP;
  return f;
}

bool ExceptionMatches(const char* entry, const char* lowerPath) {
  // A string shorter than "FF x" has no name: its name bytes would be left-overs.
  if (BoundedLength(entry, kNameStart + 1) <= kNameStart) return false;
  const char* name = entry + kNameStart;
  return OccursIn(name, BoundedLength(name, kNameMax), lowerPath);
}

ExceptionResult ApplyExceptions(const SharedBlock* b, const char* lowerPath) {
  ExceptionResult r{false, 0};
  int32_t n = b->nExceptions;
  if (n < 0) n = 0;
  if (n > kMaxExceptions) n = kMaxExceptions;
  for (int32_t i = 0; i < n; ++i) {
    const char* entry = b->exceptions[i];
    if (!ExceptionMatches(entry, lowerPath)) continue;
    uint8_t flags = ExceptionFlagsByte(entry);
    // An ignoring entry adds no slot bits and does not end the loop, so dwFlags can be non-zero
    // even when excluded is true.
    if (flags & EX_IGNORE)
      r.excluded = true;
    else
      r.dwFlags |= ExceptionSlotFlags(flags);
  }
  return r;
}

}  // namespace trv
