// .ico files as the control program copies them into a button image area,
// and that area as the hook library then reads it: the copy never passes the
// area, a failure leaves the area zero, and an image the hook library picks
// lies inside the area.
#include <cstring>
#include <vector>

#include "ButtonImage.h"
#include "FuzzCheck.h"
#include "IconFile.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

void ReadInto(const std::string& path, size_t areaSize) {
  // Exactly areaSize bytes, so that a write past the area is caught.
  std::vector<uint8_t> area(areaSize, 0xCC);
  size_t used = ReadIconFile(path.c_str(), area.data(), area.size());
  FUZZ_CHECK(used <= areaSize);
  if (used == 0) {
    FUZZ_CHECK(AllZero(area.data(), area.size()));
    return;
  }
  FUZZ_CHECK(used >= 6);
  for (int edge : {12, 16, 18}) {
    ImageData image{nullptr, 0};
    if (FindAreaImage(area.data(), area.size(), edge, &image) != AreaImage::kFound) continue;
    FUZZ_CHECK(image.bytes >= area.data());
    FUZZ_CHECK(image.bytes + image.size <= area.data() + area.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::Scratch::Path("button.ico");
  fuzz::Scratch::Write(path, data, size);
  ReadInto(path, kImageAreaSize);
  // Areas too small for even a header.
  ReadInto(path, size % 8);
  return 0;
}
