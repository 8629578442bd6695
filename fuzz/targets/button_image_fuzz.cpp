// A button image area as the hook library reads it from the shared block,
// where any process may have left junk: the image it hands to the icon
// loader lies inside the area, and its data fits its byte count.
#include <cstring>
#include <vector>

#include "ButtonImage.h"
#include "FuzzCheck.h"
#include "SharedBlock.h"

using namespace trv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The area at its exact length, so that a read past it is caught.
  std::vector<uint8_t> area(data, data + (size < size_t(kImageAreaSize) ? size : kImageAreaSize));
  for (int height = 0; height <= 24; height += 6) {
    int edge = IconSizeFor(height);
    ImageData image{nullptr, 0};
    if (FindAreaImage(area.data(), area.size(), edge, &image) != AreaImage::kFound) continue;
    FUZZ_CHECK(image.bytes >= area.data());
    FUZZ_CHECK(image.size > 0 && image.size <= area.size());
    FUZZ_CHECK(size_t(image.bytes - area.data()) <= area.size() - image.size);
    FUZZ_CHECK(IconDataFits(image.bytes, image.size));
  }
  // The check on its own: libFuzzer's buffer has the input's exact length.
  IconDataFits(data, uint32_t(size));
  return 0;
}
