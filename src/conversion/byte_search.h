#pragma once
// Finding given bytes in a text sixteen bytes at a time where the processor allows: the
// registry is scanned this way for line breaks, separators and tabs.

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace conversion {

/// Calls `block(start, mask)` for consecutive blocks of up to sixteen bytes from `from` to
/// the end of s, in order, until it returns false. Bit i of mask is set when the byte at
/// start + i is at or after `from` and equals one of `Bytes`.
template <char... Bytes, class Block>
[[gnu::always_inline]] inline void ForEachBlock(std::string_view s, std::size_t from, Block&& block) {
  std::size_t i = from;
#if defined(__SSE2__)
  if (s.size() - i >= 16) {
    const auto matches = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
      return static_cast<unsigned>(
          _mm_movemask_epi8((_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Bytes)) | ...)));
    };
    for (; i + 16 <= s.size(); i += 16) {
      if (!block(i, matches(i))) return;
    }
    // The last, partial block is read as the final sixteen bytes, the ones seen masked off.
    if (i < s.size()) {
      const std::size_t start = s.size() - 16;
      const unsigned seen = static_cast<unsigned>(i - start);
      block(start, matches(start) >> seen << seen);
    }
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

}  // namespace conversion
