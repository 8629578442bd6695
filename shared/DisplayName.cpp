#include "DisplayName.h"

namespace trv {

namespace {

constexpr size_t kPathLen = 260;

size_t BoundedLength(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// Appends len bytes of text to out, keeping room for the terminator.
void Append(char* out, size_t outSize, size_t* used, const char* text, size_t len) {
  while (len-- > 0 && *used + 1 < outSize) out[(*used)++] = *text++;
  out[*used] = 0;
}

// Index of the backslash that ends the share of a \\server\share path, or 0.
size_t ShareEnd(const char* path, size_t len) {
  size_t i = 2;
  while (i < len && path[i] != '\\') ++i;
  if (i >= len) return 0;
  for (++i; i < len; ++i)
    if (path[i] == '\\') return i;
  // A bare share such as \\srv\pub has no backslash after it, so it gets no suffix.
  return 0;
}

}  // namespace

void DisplayName(const char* path, bool fullPath, char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  out[0] = 0;
  size_t used = 0;
  size_t len = path ? BoundedLength(path, kPathLen) : 0;
  // Without this the name after the last backslash would be empty.
  if (len > 0 && path[len - 1] == '\\') --len;

  if (fullPath) {
    Append(out, outSize, &used, path, len);
    return;
  }

  size_t nameStart = len;
  while (nameStart > 0 && path[nameStart - 1] != '\\') --nameStart;
  Append(out, outSize, &used, path + nameStart, len - nameStart);

  if (len >= 2 && path[1] == ':') {
    char drive[7] = {' ', ' ', '(', path[0], ':', ')', 0};
    // Plain ASCII arithmetic, so c: shows as C: whatever the locale.
    if (drive[3] >= 'a' && drive[3] <= 'z') drive[3] = char(drive[3] - 'a' + 'A');
    Append(out, outSize, &used, drive, 6);
  } else if (len >= 2 && path[0] == '\\' && path[1] == '\\') {
    size_t end = ShareEnd(path, len);
    if (end) {
      Append(out, outSize, &used, "  (", 3);
      Append(out, outSize, &used, path, end);
      Append(out, outSize, &used, ")", 1);
    }
  }
}

}  // namespace trv
