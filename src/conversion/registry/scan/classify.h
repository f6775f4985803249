#pragma once
// The classification of the registry's bytes that the scan's hot loop walks: 64 bytes at a
// time, byte by byte or with a vector type of simd/ (Bytes<16>, Bytes<32>, avx512::Bytes). Internal linkage, as
// hot_loop.h explains.

#include <cstddef>
#include <cstdint>

#include "simd/plain_text.h"

namespace conversion {
namespace {

/// The bytes of interest in up to 64 bytes: bit i stands for the byte at i.
struct BlockMasks {
  std::uint64_t breaks;      // CR, LF, NUL
  std::uint64_t separators;  // ";"
  std::uint64_t rare;        // tabs, and when plain text is looked for the bytes for which
                             // PlainByte is false: they send a line to the step-by-step rules

  [[gnu::always_inline]] BlockMasks operator>>(std::size_t n) const {
    return {breaks >> n, separators >> n, rare >> n};
  }
};

/// Classifies `n` (at most 64) bytes one at a time, `before` the byte before them: the first
/// block of a short piece, and every block on the portable path.
template <bool kPlainText>
[[gnu::always_inline]] inline BlockMasks ClassifyBytes(const char* p, std::size_t n, unsigned char before = 0) {
  BlockMasks m{0, 0, 0};
  for (std::size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(p[k]);
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '\r' || c == '\n' || c == '\0') m.breaks |= bit;
    if (c == ';') m.separators |= bit;
    if (c == '\t') m.rare |= bit;
    if constexpr (kPlainText) {
      if (!simd::PlainByte(before, c)) m.rare |= bit;
      before = c;
    }
  }
  return m;
}

/// The 64 bytes at p byte by byte; for plain text p[-1] is read.
struct ByteClassifier {
  template <bool kPlainText>
  static BlockMasks Classify(const char* p) {
    return ClassifyBytes<kPlainText>(p, 64, kPlainText ? static_cast<unsigned char>(p[-1]) : 0);
  }
};

/// The 64 bytes at p as vectors of `Bytes`; for plain text the 64
/// bytes from p - 1 are read too.
template <class Bytes>
struct VectorClassifier {
  template <bool kPlainText>
  [[gnu::always_inline]] static BlockMasks Classify(const char* p) {
    BlockMasks m{0, 0, 0};
    for (unsigned i = 0; i < 64; i += Bytes::kSize) {
      const Bytes v = Bytes::Load(p + i);
      m.breaks |= (v.Eq('\r') | v.Eq('\n') | v.Eq('\0')).Bits() << i;
      m.separators |= v.Eq(';').Bits() << i;
      auto rare = v.Eq('\t');
      if constexpr (kPlainText) rare = rare | simd::NotPlain(v, Bytes::Load(p + i - 1));
      m.rare |= rare.Bits() << i;
    }
    return m;
  }
};

}  // namespace
}  // namespace conversion
