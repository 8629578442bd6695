/*
 * Prepares a block by clearing it before stamping its size.
 */
#include "SharedBlock.h"

#include <cstring>

namespace trv {

void InitNewBlock(SharedBlock* b) {
  std::memset(b, 0, sizeof(*b));
  b->dwBlockSize = kBlockSize;
}

}  // namespace trv
