#pragma once
// Sixteen or thirty-two bytes in a vector register (SSE2 or AVX2), for the code written once
// over a vector type (see plain_text.h): GCC's vector extensions give the operations for
// both widths, the instruction set's movemask the bits. Like avx512.h it has internal
// linkage: a unit built for a wider instruction set compiles its own copy, which the linker
// cannot pick for narrower code.

#include <immintrin.h>

#include <cstdint>

namespace simd {
namespace {

template <unsigned kWidth>
struct Bytes;

/// Per byte a yes (FF) or a no (00).
template <unsigned kWidth>
struct Lanes {
  typedef signed char Native __attribute__((vector_size(kWidth)));
  Native v;
  [[gnu::always_inline]] Lanes operator|(Lanes o) const { return {v | o.v}; }
  [[gnu::always_inline]] Lanes operator&(Lanes o) const { return {v & o.v}; }
  /// Yes where this is and `o` is not.
  [[gnu::always_inline]] Lanes AndNot(Lanes o) const { return {v & ~o.v}; }
  /// Bit i for byte i.
  [[gnu::always_inline]] std::uint64_t Bits() const {
    if constexpr (kWidth == 16) {
      return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v)));
    } else {
      static_assert(kWidth == 32);
      return static_cast<std::uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(v)));
    }
  }
};

template <unsigned kWidth>
struct Bytes {
  static constexpr unsigned kSize = kWidth;
  typedef unsigned char Native __attribute__((vector_size(kWidth)));
  typedef signed char Signed __attribute__((vector_size(kWidth)));
  Native v;

  [[gnu::always_inline]] static Bytes Load(const char* p) {
    Bytes b;
    __builtin_memcpy(&b.v, p, kWidth);
    return b;
  }
  [[gnu::always_inline]] static Bytes Splat(unsigned char b) { return {Native{} + b}; }

  [[gnu::always_inline]] Bytes operator+(Bytes o) const { return {v + o.v}; }
  [[gnu::always_inline]] Bytes operator-(Bytes o) const { return {v - o.v}; }
  [[gnu::always_inline]] Bytes operator&(Bytes o) const { return {v & o.v}; }

  [[gnu::always_inline]] Lanes<kWidth> Eq(unsigned char b) const {
    return {reinterpret_cast<typename Lanes<kWidth>::Native>(v == b)};
  }
  /// Bytes at most `b`, both taken without sign.
  [[gnu::always_inline]] Lanes<kWidth> AtMost(unsigned char b) const {
    return {reinterpret_cast<typename Lanes<kWidth>::Native>(v <= b)};
  }
  /// Bytes below `b`, both taken as signed.
  [[gnu::always_inline]] Lanes<kWidth> SignedBelow(unsigned char b) const {
    return {reinterpret_cast<Signed>(v) < static_cast<signed char>(b)};
  }
  /// Bytes of 80 and above.
  [[gnu::always_inline]] Lanes<kWidth> High() const { return SignedBelow(0); }
  /// These bytes where `lanes` says yes, 0 elsewhere.
  [[gnu::always_inline]] Bytes Where(Lanes<kWidth> lanes) const { return {v & reinterpret_cast<Native>(lanes.v)}; }
};

}  // namespace
}  // namespace simd
