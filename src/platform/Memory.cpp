/*
 * Adds glibc's own mmapped bytes and the large blocks' total to uordblks, which counts neither of
 * them.
 */
#include "platform/Memory.h"

#include <malloc.h>

#include "platform/LargeBlocks.h"

namespace platform {

std::int64_t memoryInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd) + large_blocks::mappedInUse();
}

void fullCollection() { malloc_trim(0); }

}  // namespace platform
