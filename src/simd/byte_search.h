#pragma once
// Finding given bytes in a text sixteen bytes at a time on the SSE2 path and above (see
// simd/path.h), byte by byte otherwise: line breaks, separators and tabs.

#include <cstddef>
#include <cstdint>
#include <cstring>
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
  if (searchWithSse2 && s.size() - i >= 16) {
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

/// Calls `block(start, equal, low)` for consecutive blocks of up to 64 bytes from `from` to
/// the end of s, in order, until it returns false: bit i of `equal` is set when the byte at
/// start + i is `Byte`, bit i of `low` when it is at most `Low`. One look at a block finds a
/// separator and every byte that may end or break a line, without asking byte by byte.
template <char Byte, unsigned char Low, class Block>
[[gnu::always_inline]] inline void ForEachWideBlock(std::string_view s, std::size_t from, Block&& block) {
  struct Masks {
    std::uint64_t equal = 0;
    std::uint64_t low = 0;
  };
  const auto classify = [](const char* p) {
    Masks masks;
#if defined(__x86_64__)
    if (searchWithSse2) {
      const auto part = [&](unsigned at) {
        const auto v = simd::Bytes<16>::Load(p + at);
        masks.equal |= v.Eq(static_cast<unsigned char>(Byte)).Bits() << at;
        masks.low |= v.AtMost(Low).Bits() << at;
      };
      part(0), part(16), part(32), part(48);
      return masks;
    }
#endif
    for (unsigned i = 0; i < 64; ++i) {
      masks.equal |= std::uint64_t{p[i] == Byte} << i;
      masks.low |= std::uint64_t{static_cast<unsigned char>(p[i]) <= Low} << i;
    }
    return masks;
  };
  std::size_t i = from;
  for (; i + 64 <= s.size(); i += 64) {
    const Masks masks = classify(s.data() + i);
    if (!block(i, masks.equal, masks.low)) return;
  }
  if (i < s.size()) {  // the last bytes, from a copy of a whole block
    char last[64] = {};
    std::memcpy(last, s.data() + i, s.size() - i);
    const Masks masks = classify(last);
    const std::uint64_t in = (std::uint64_t{1} << (s.size() - i)) - 1;
    block(i, masks.equal & in, masks.low & in);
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

/// Position of the first byte at or after `from` that equals none of `Bytes`, or s.size().
template <char... Bytes>
[[gnu::always_inline]] inline std::size_t FindOther(std::string_view s, std::size_t from) {
  std::size_t hit = s.size();
  ForEachBlock<Bytes...>(s, from, [&](std::size_t start, unsigned mask) {
    const std::size_t size = s.size() - start < 16 ? s.size() - start : 16;
    const unsigned others = ~mask & ((1u << size) - 1);
    if (others == 0) return true;
    hit = start + __builtin_ctz(others);
    return false;
  });
  return hit;
}

}  // namespace simd
