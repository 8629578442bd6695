// The exceptions table of the shared block, as junk from any process: the
// hook library applies it to a program path within its entries, and the
// exceptions page reads the flags the hook library applies; the page's
// rewrite of what it read reads back the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionEntry.h"
#include "ExceptionList.h"
#include "FuzzCheck.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

constexpr uint32_t kSlotFlags =
    SF_NO_TOPMOST | SF_KEEP_WIDTH | SF_KEEP_HEIGHT | SF_NO_FAVREC | SF_NO_ROLLUP | SF_NO_RESIZE;

void CheckPageRoundTrip(SharedBlock* b) {
  std::vector<ExceptionItem> items = ReadExceptions(b);
  FUZZ_CHECK(items.size() <= size_t(kMaxExceptions));
  FUZZ_CHECK(WriteExceptions(b, items));
  std::vector<ExceptionItem> again = ReadExceptions(b);
  FUZZ_CHECK(again.size() == items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    FUZZ_CHECK(again[i].flags == items[i].flags);
    std::string expected = LowerAscii(items[i].name).substr(0, kExceptionLen - 4);
    FUZZ_CHECK(again[i].name == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto block = std::make_unique<SharedBlock>();
  SharedBlock* b = block.get();
  FuzzedDataProvider in(data, size);
  b->nExceptions = in.ConsumeIntegral<int32_t>();
  // The hook library's lower-cased executable path, at most 259 characters.
  std::string path = in.ConsumeRandomLengthString(kDirLen - 1);
  std::vector<uint8_t> table = in.ConsumeRemainingBytes<uint8_t>();
  table.resize(sizeof b->exceptions, 0);
  std::memcpy(b->exceptions, table.data(), sizeof b->exceptions);

  ExceptionResult r = ApplyExceptions(b, path.c_str());
  FUZZ_CHECK((r.dwFlags & ~kSlotFlags) == 0);

  int n = b->nExceptions < 0 ? 0 : (b->nExceptions > kMaxExceptions ? kMaxExceptions : b->nExceptions);
  for (int i = 0; i < n; ++i) {
    const char* entry = b->exceptions[i];
    // An entry with both digits has one flags byte for the page and the hook library.
    if (entry[0] && entry[1]) FUZZ_CHECK(ExceptionItemFlags(entry) == ExceptionFlagsByte(entry));
  }
  CheckPageRoundTrip(b);
  return 0;
}
