#pragma once

#include <cstdint>

namespace platform {

// Bytes the process holds for live allocations (glibc's count and the large
// blocks mapped apart, see LargeBlocks.h). The
// game compares two readings to see whether freed memory went back; only the
// difference matters. Under AddressSanitizer, whose allocator glibc does not
// see, the readings stay near zero.
std::int64_t memoryInUse();

// The "full collection": hands free heap pages back to the system before it
// returns, so that a following memoryInUse reflects what was released.
void fullCollection();

}  // namespace platform
