#pragma once
// The one way a text's last, partial block is read: as the text's final full block, the bits
// of the bytes already seen shifted off. Internal linkage, as vector.h explains.

#include <cstddef>

namespace simd {
namespace {

/// `classify(p)`'s bit masks of the kWidth bytes at p, for the bytes from `from` to the text's
/// end (fewer than kWidth, in a text of at least kWidth): bit i stands for the byte at from + i.
template <std::size_t kWidth, class Classify>
[[gnu::always_inline]] inline auto ClassifyLast(const char* text, std::size_t size, std::size_t from,
                                                Classify&& classify) {
  return classify(text + size - kWidth) >> (kWidth - (size - from));
}

}  // namespace
}  // namespace simd
