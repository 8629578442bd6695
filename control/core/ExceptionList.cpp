#include "ExceptionList.h"

#include <cstdio>
#include <cstring>

namespace trv {

namespace {

constexpr size_t kNameStart = 3;

// '0'..'9' and 'a'..'f' as usual; any other character is its code minus 55,
// which makes 'A'..'F' 10..15, as the hook library reads them.
int HexDigit(char c) {
  int code = static_cast<unsigned char>(c);
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'a' && code <= 'f') return code - 'a' + 10;
  return code - 55;
}

size_t BoundedLength(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

}  // namespace

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

uint8_t ExceptionItemFlags(const char* entry) {
  size_t len = BoundedLength(entry, 2);
  int high = len >= 1 ? HexDigit(entry[0]) : 0;
  int low = len >= 2 ? HexDigit(entry[1]) : 0;
  return static_cast<uint8_t>(high * 16 + low);
}

std::string ExceptionItemName(const char* entry) {
  size_t len = BoundedLength(entry, kExceptionLen);
  if (len <= kNameStart) return std::string();
  return std::string(entry + kNameStart, len - kNameStart);
}

std::string MakeExceptionEntry(const ExceptionItem& item) {
  char prefix[4];
  std::snprintf(prefix, sizeof prefix, "%02x ", item.flags);
  std::string entry = LowerAscii(prefix + item.name);
  if (entry.size() > static_cast<size_t>(kExceptionLen - 1)) entry.resize(kExceptionLen - 1);
  return entry;
}

std::vector<ExceptionItem> ReadExceptions(const SharedBlock* b) {
  std::vector<ExceptionItem> items;
  int count = b->nExceptions;
  if (count < 0) count = 0;
  if (count > kMaxExceptions) count = kMaxExceptions;
  for (int i = 0; i < count; ++i) {
    // The hook library may read an entry at any time; a junk one is still
    // read within its 264 bytes.
    char entry[kExceptionLen + 1];
    std::memcpy(entry, b->exceptions[i], kExceptionLen);
    entry[kExceptionLen] = '\0';
    ExceptionItem item;
    item.flags = ExceptionItemFlags(entry);
    item.name = ExceptionItemName(entry);
    items.push_back(item);
  }
  return items;
}

bool WriteExceptions(SharedBlock* b, const std::vector<ExceptionItem>& items) {
  if (items.size() > static_cast<size_t>(kMaxExceptions)) return false;
  for (size_t i = 0; i < items.size(); ++i) {
    std::string entry = MakeExceptionEntry(items[i]);
    // Copied first, tail cleared after: a reader never sees the entry empty.
    std::memcpy(b->exceptions[i], entry.c_str(), entry.size() + 1);
    std::memset(b->exceptions[i] + entry.size() + 1, 0, kExceptionLen - entry.size() - 1);
  }
  b->nExceptions = static_cast<int32_t>(items.size());
  return true;
}

}  // namespace trv
