/*
 * Reads a whole number within a range from a page's edit box: silently while the top-level window
 * is hidden, otherwise through the framework's data exchange.
 */
#include "PageFields.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// True while dx.Int runs; a ReadNumberBox call arriving meanwhile returns false and leaves value
// alone.
bool g_reporting = false;

// The framework's rule: a whole decimal number, blanks around it allowed.
bool ParseQuietly(HWND box, int& value) {
  char text[64] = "";
  if (GetWindowTextLengthA(box) >= (int)sizeof text) return false;
  GetWindowTextA(box, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(p, &end, 10);
  // "12x" passes here but is refused below at the x; "3000000000" fails with ERANGE, as long has
  // 32 bits on Windows.
  if (end == p || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  value = (int)n;
  return true;
}

}  // namespace

bool ReadNumberBox(framework::Dialog& page, int id, int& value, int min, int max) {
  if (g_reporting) return false;
  HWND root = GetAncestor(page.hwnd(), GA_ROOT);
  if (!root || !IsWindowVisible(root)) {
    int parsed = 0;
    if (!ParseQuietly(page.Item(id), parsed) || parsed < min || parsed > max) return false;
    value = parsed;
    return true;
  }
  g_reporting = true;
  framework::DataExchange dx(page, true);
  dx.Int(id, value, min, max);
  g_reporting = false;
  return !dx.failed();
}
