#pragma once
// Finding given bytes in a text sixteen bytes at a time on the SSE2 path and above (see
// simd/path.h), byte by byte otherwise: line breaks, separators and tabs.

#include <cstddef>
#include <string_view>

#include "simd/last_block.h"
#include "simd/path.h"
#if defined(__x86_64__)
#include "simd/vector.h"
#endif

namespace simd {

/// Calls `block(start, mask)` for consecutive blocks of up to sixteen bytes from `from` to
/// the end of s, in order, until it returns false. Bit i of mask is set when the byte at
/// start + i equals one of `Bytes`.
template <char... Bytes, class Block>
[[gnu::always_inline]] inline void ForEachBlock(std::string_view s, std::size_t from, Block&& block) {
  std::size_t i = from;
#if defined(__x86_64__)
  if (kSearchWithSse2 && s.size() - i >= 16) {
    const auto matches = [](const char* p) {
      const auto v = simd::Bytes<16>::Load(p);
      return static_cast<unsigned>((v.Eq(static_cast<unsigned char>(Bytes)) | ...).Bits());
    };
    for (; i + 16 <= s.size(); i += 16) {
      if (!block(i, matches(s.data() + i))) return;
    }
    if (i < s.size()) block(i, ClassifyLast<16>(s.data(), s.size(), i, matches));
    return;
  }
#endif
  for (; i < s.size(); i += 16) {
    const std::size_t n = s.size() - i < 16 ? s.size() - i : 16;
    unsigned mask = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (((s[i + k] == Bytes) || ...)) mask |= 1u << k;
    }
    if (!block(i, mask)) return;
  }
}

/// Calls `found(position)` for every byte at or after `from` that equals one of `Bytes`, in
/// order, until it returns false.
template <char... Bytes, class Found>
[[gnu::always_inline]] inline void ForEachOf(std::string_view s, std::size_t from, Found&& found) {
  ForEachBlock<Bytes...>(s, from, [&](std::size_t start, unsigned mask) {
    for (; mask != 0; mask &= mask - 1) {
      if (!found(start + __builtin_ctz(mask))) return false;
    }
    return true;
  });
}

/// Position of the first byte at or after `from` that equals one of `Bytes`, or s.size().
template <char... Bytes>
[[gnu::always_inline]] inline std::size_t FindAny(std::string_view s, std::size_t from) {
  std::size_t hit = s.size();
  ForEachBlock<Bytes...>(s, from, [&](std::size_t start, unsigned mask) {
    if (mask == 0) return true;
    hit = start + __builtin_ctz(mask);
    return false;
  });
  return hit;
}

}  // namespace simd
