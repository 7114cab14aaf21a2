#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/LargeBlocks.h"
#include "platform/Memory.h"

namespace platform::large_blocks {
namespace {

constexpr std::size_t BIG = MAPPED_FROM * 3 + 123;

bool filledWith(const void* block, std::size_t size, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

TEST(LargeBlocks, ABigBlockIsMappedApartCountedAndGivenBack) {
  const std::int64_t before = mappedInUse();
  const std::int64_t heapBefore = memoryInUse();
  void* block = allocate(BIG);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(mappedInUse() - before, static_cast<std::int64_t>(BIG));
  EXPECT_GE(memoryInUse() - heapBefore, static_cast<std::int64_t>(BIG));
  // A huge page's start, so the whole block can lie in huge pages.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t{2} << 20), 0u);
  std::memset(block, 0x5A, BIG);
  release(block);
  EXPECT_EQ(mappedInUse(), before);
}

TEST(LargeBlocks, ZeroedBlocksReadAsZerosOnBothSidesOfTheLine) {
  for (const std::size_t count : {std::size_t{16}, BIG / 4}) {
    void* block = allocateZeroed(count, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(filledWith(block, count * 4, 0)) << count;
    release(block);
  }
  EXPECT_EQ(allocateZeroed(SIZE_MAX / 2, 4), nullptr);
}

// SDL may hand a block of the heap to the functions (one it took before they
// were set): each move keeps the contents, across the line both ways.
TEST(LargeBlocks, ReallocationKeepsTheContentsBetweenHeapAndMappedBlocks) {
  auto* small = static_cast<unsigned char*>(std::malloc(100));
  ASSERT_NE(small, nullptr);
  std::memset(small, 7, 100);
  void* grown = reallocate(small, BIG);
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(filledWith(grown, 100, 7));
  std::memset(grown, 9, BIG);

  void* same = reallocate(grown, BIG - 1000);
  EXPECT_EQ(same, grown);
  void* larger = reallocate(same, BIG * 2);
  ASSERT_NE(larger, nullptr);
  EXPECT_TRUE(filledWith(larger, BIG, 9));

  void* shrunk = reallocate(larger, 64);
  ASSERT_NE(shrunk, nullptr);
  EXPECT_TRUE(filledWith(shrunk, 64, 9));
  release(shrunk);
  release(nullptr);
  void* fresh = reallocate(nullptr, 10);
  EXPECT_NE(fresh, nullptr);
  release(fresh);
}

}  // namespace
}  // namespace platform::large_blocks
