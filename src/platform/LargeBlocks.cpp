/*
 * Serves blocks of 1 MB and more from anonymous mappings that start on a 2 MB boundary, and passes
 * smaller ones to malloc. One table from start address to mapped length, guarded by a mutex, tells
 * the two kinds apart: reallocate and release look a block up there before they choose how to
 * treat it. An address off the boundary cannot be in the table, so it goes to the heap path
 * without taking the lock.
 */
#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <malloc.h>

namespace platform::large_blocks {
namespace {

constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;

struct Mapped {
  std::mutex mutex;
  std::map<std::uintptr_t, std::size_t> lengths;  // start -> mapped length
  std::int64_t total = 0;
};

// Never destroyed: SDL frees its last blocks from exit handlers.
Mapped& mapped() {
  static auto* blocks = new Mapped;
  return *blocks;
}

// Works because HUGE_PAGE is a power of two: 3 MB becomes 4 MB, and 4 MB stays 4 MB.
std::uintptr_t roundUp(std::uintptr_t value) { return (value + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1); }

void* map(std::size_t size) {
  // Keeps the rounding and the extra huge page below from wrapping around.
  if (size > SIZE_MAX / 2) return nullptr;
  const std::size_t length = roundUp(size);
  // A start on a 2 MB boundary lets the whole block lie in huge pages: map a
  // huge page more and hand the ends back.
  void* raw = ::mmap(nullptr, length + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
  // With a 4 MB length and a raw start at 5 MB, the mapping spans 5 to 11 MB: start becomes 6 MB,
  // and 5 to 6 and 10 to 11 go back.
  const std::uintptr_t start = roundUp(rawStart);
  if (start > rawStart) ::munmap(raw, start - rawStart);
  const std::uintptr_t end = rawStart + length + HUGE_PAGE;
  if (end > start + length) ::munmap(reinterpret_cast<void*>(start + length), end - (start + length));
  ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
  Mapped& blocks = mapped();
  std::lock_guard lock(blocks.mutex);
  blocks.lengths[start] = length;
  blocks.total += static_cast<std::int64_t>(length);
  return reinterpret_cast<void*>(start);
}

// The mapped length of a block of ours, 0 for a block of the heap.
std::size_t mappedLength(void* block) {
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  if ((start & (HUGE_PAGE - 1)) != 0) return 0;
  Mapped& blocks = mapped();
  std::lock_guard lock(blocks.mutex);
  const auto found = blocks.lengths.find(start);
  return found == blocks.lengths.end() ? 0 : found->second;
}

}  // namespace

void* allocate(std::size_t size) { return size >= MAPPED_FROM ? map(size) : std::malloc(size); }

void* allocateZeroed(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  // A fresh mapping reads as zeros.
  return count * size >= MAPPED_FROM ? map(count * size) : std::calloc(count, size);
}

void* reallocate(void* block, std::size_t size) {
  if (block == nullptr) return allocate(size);
  const std::size_t length = mappedLength(block);
  if (length == 0 && size < MAPPED_FROM) return std::realloc(block, size);
  // A block asked for at 3 MB has 4 MB mapped, so growing to 4 MB stays in place; shrinking below
  // 1 MB moves it to the heap.
  if (length != 0 && size <= length && size >= MAPPED_FROM) return block;
  void* moved = allocate(size);
  // The old block is still valid here, as after a failed realloc.
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, std::min(size, length != 0 ? length : ::malloc_usable_size(block)));
  release(block);
  return moved;
}

void release(void* block) {
  if (block == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  if ((start & (HUGE_PAGE - 1)) == 0) {
    Mapped& blocks = mapped();
    std::unique_lock lock(blocks.mutex);
    const auto found = blocks.lengths.find(start);
    if (found != blocks.lengths.end()) {
      const std::size_t length = found->second;
      blocks.total -= static_cast<std::int64_t>(length);
      blocks.lengths.erase(found);
      // The entry is gone before the munmap: once unmapped, the address may be given to another
      // thread, whose new entry a later erase would remove.
      lock.unlock();
      ::munmap(block, length);
      return;
    }
  }
  std::free(block);
}

std::int64_t mappedInUse() {
  Mapped& blocks = mapped();
  std::lock_guard lock(blocks.mutex);
  return blocks.total;
}

}  // namespace platform::large_blocks
