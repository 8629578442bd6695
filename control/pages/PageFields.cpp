#include "PageFields.h"

#include "LateBound.h"

namespace {

bool g_reporting = false;

// The framework's number rule, on the box's text.
bool ParseQuietly(HWND box, int& value) {
  char text[64] = "";
  // Longer text would be cut by the buffer and could parse as a different number.
  if (GetWindowTextLengthA(box) >= (int)sizeof text) return false;
  GetWindowTextA(box, text, sizeof text);
  return framework::ParseInt(text, value);
}

}  // namespace

bool ReadNumberBox(framework::Dialog& page, int id, int& value, int min, int max) {
  if (g_reporting) return false;
  HWND root = framework::RootWindow(page.hwnd());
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
