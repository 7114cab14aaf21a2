#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Memory for blocks of a picture's size (a page of an atlas is tens of
// megabytes), mapped apart from the heap in huge pages where the system gives
// them on request. A fresh mapping is touched a page at a time, and on many
// machines each 4 KB page fault costs more than filling the page: in 2 MB
// pages an atlas page is ready several times sooner. Smaller blocks come from
// the heap, and the functions accept any block of the heap too, so that they
// can stand in for an allocator that has already handed out blocks (SDL's).
// Thread-safe; the blocks are never moved while in use.
namespace large_blocks {

// Blocks at least this large are mapped apart.
inline constexpr std::size_t MAPPED_FROM = std::size_t{1} << 20;

void* allocate(std::size_t size);
void* allocateZeroed(std::size_t count, std::size_t size);
void* reallocate(void* block, std::size_t size);
void release(void* block);

// Bytes held in mapped blocks now.
std::int64_t mappedInUse();

}  // namespace large_blocks
}  // namespace platform
