#pragma once
// Sixteen bytes in an SSE2 register, for the code written once over a vector type (see
// plain_text.h). Like the other vector types it has internal linkage: a unit built for a wider
// instruction set compiles its own copy, which the linker cannot pick for narrower code.

#include <emmintrin.h>

#include <cstdint>

namespace simd::sse2 {
namespace {

/// Per byte a yes (FF) or a no (00).
struct Lanes {
  __m128i v;
  [[gnu::always_inline]] Lanes operator|(Lanes o) const { return {_mm_or_si128(v, o.v)}; }
  [[gnu::always_inline]] Lanes operator&(Lanes o) const { return {_mm_and_si128(v, o.v)}; }
  /// Yes where this is and `o` is not.
  [[gnu::always_inline]] Lanes AndNot(Lanes o) const { return {_mm_andnot_si128(o.v, v)}; }
  /// Bit i for byte i.
  [[gnu::always_inline]] std::uint64_t Bits() const {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v)));
  }
};

struct Bytes {
  static constexpr unsigned kSize = 16;
  __m128i v;

  [[gnu::always_inline]] static Bytes Load(const char* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  [[gnu::always_inline]] static Bytes Splat(unsigned char b) { return {_mm_set1_epi8(static_cast<char>(b))}; }

  [[gnu::always_inline]] Bytes operator+(Bytes o) const { return {_mm_add_epi8(v, o.v)}; }
  [[gnu::always_inline]] Bytes operator-(Bytes o) const { return {_mm_sub_epi8(v, o.v)}; }
  [[gnu::always_inline]] Bytes operator&(Bytes o) const { return {_mm_and_si128(v, o.v)}; }

  [[gnu::always_inline]] Lanes Eq(unsigned char b) const { return {_mm_cmpeq_epi8(v, Splat(b).v)}; }
  /// Bytes at most `b`, both taken without sign.
  [[gnu::always_inline]] Lanes AtMost(unsigned char b) const {
    const __m128i limit = Splat(b).v;
    return {_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)};
  }
  /// Bytes below `b`, both taken as signed.
  [[gnu::always_inline]] Lanes SignedBelow(unsigned char b) const { return {_mm_cmplt_epi8(v, Splat(b).v)}; }
  /// Bytes of 80 and above.
  [[gnu::always_inline]] Lanes High() const { return {_mm_cmplt_epi8(v, _mm_setzero_si128())}; }
  /// These bytes where `lanes` says yes, 0 elsewhere.
  [[gnu::always_inline]] Bytes Where(Lanes lanes) const { return {_mm_and_si128(v, lanes.v)}; }
};

}  // namespace
}  // namespace simd::sse2
