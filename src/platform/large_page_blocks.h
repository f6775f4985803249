#pragma once
// Memory for many small things made at once and freed together, in blocks the system can
// back with large pages once they are that large.

#include <cstddef>
#include <memory_resource>
#include <new>

#include "platform/platform.h"

namespace platform {

/// The upstream of a std::pmr::monotonic_buffer_resource whose things would otherwise take a
/// page fault for every small page they fill: a block of a large page or more comes from
/// NewAlignedMemory, on a large page's boundary; a smaller one is ordinary memory, as a
/// fresh large page costs more than the few small pages it would save.
class LargePageBlocks final : public std::pmr::memory_resource {
 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (bytes < kLargePage) return ::operator new (bytes, std::align_val_t{alignment});
    return NewAlignedMemory(bytes, kLargePage).release();
  }
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
    if (bytes < kLargePage) return ::operator delete (block, std::align_val_t{alignment});
    FreeAligned{kLargePage}(static_cast<char*>(block));
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return &other == this; }
};

}  // namespace platform
