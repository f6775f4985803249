#pragma once
// Memory for many small things made at once and freed together, in blocks the system can
// back with large pages.

#include <cstddef>
#include <memory_resource>

#include "platform/platform.h"

namespace platform {

/// Gives blocks from NewAlignedMemory, each on a large page's boundary: the upstream of a
/// std::pmr::monotonic_buffer_resource whose things would otherwise take a page fault for
/// every small page they fill.
class LargePageBlocks final : public std::pmr::memory_resource {
 private:
  void* do_allocate(std::size_t bytes, std::size_t /*alignment*/) override {
    return NewAlignedMemory(bytes, kLargePage).release();
  }
  void do_deallocate(void* block, std::size_t /*bytes*/, std::size_t /*alignment*/) override {
    FreeAligned{kLargePage}(static_cast<char*>(block));
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return &other == this; }
};

}  // namespace platform
