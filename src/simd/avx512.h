#pragma once
// Sixty-four bytes in an AVX-512BW register, for the code written once over a vector type (see
// plain_text.h), with the same operations as vector.h's; comparisons give mask registers.
// Internal linkage, as vector.h explains.

#include <immintrin.h>

#include <cstdint>

namespace simd::avx512 {
namespace {

/// Per byte a yes or a no, as a mask register's bits.
struct Lanes {
  __mmask64 m;
  [[gnu::always_inline]] Lanes operator|(Lanes o) const { return {m | o.m}; }
  [[gnu::always_inline]] Lanes operator&(Lanes o) const { return {m & o.m}; }
  /// Yes where this is and `o` is not.
  [[gnu::always_inline]] Lanes AndNot(Lanes o) const { return {m & ~o.m}; }
  /// Bit i for byte i.
  [[gnu::always_inline]] std::uint64_t Bits() const { return m; }
};

struct Bytes {
  static constexpr unsigned kSize = 64;
  __m512i v;

  [[gnu::always_inline]] static Bytes Load(const char* p) { return {_mm512_loadu_si512(p)}; }
  /// The byte in every lane. The empty asm hides the value's origin from GCC, which would
  /// otherwise build the constant anew at each use in the hot loop (a move and a broadcast);
  /// so it builds each once and holds it in one of the 32 registers.
  [[gnu::always_inline]] static Bytes Splat(unsigned char b) {
    __m512i v = _mm512_set1_epi8(static_cast<char>(b));
    asm("" : "+v"(v));
    return {v};
  }

  [[gnu::always_inline]] Bytes operator+(Bytes o) const { return {_mm512_add_epi8(v, o.v)}; }
  [[gnu::always_inline]] Bytes operator-(Bytes o) const { return {_mm512_sub_epi8(v, o.v)}; }
  [[gnu::always_inline]] Bytes operator&(Bytes o) const { return {_mm512_and_si512(v, o.v)}; }

  [[gnu::always_inline]] Lanes Eq(unsigned char b) const { return {_mm512_cmpeq_epi8_mask(v, Splat(b).v)}; }
  /// Bytes at most `b`, both taken without sign.
  [[gnu::always_inline]] Lanes AtMost(unsigned char b) const { return {_mm512_cmple_epu8_mask(v, Splat(b).v)}; }
  /// Bytes below `b`, both taken as signed.
  [[gnu::always_inline]] Lanes SignedBelow(unsigned char b) const { return {_mm512_cmplt_epi8_mask(v, Splat(b).v)}; }
  /// Bytes of 80 and above.
  [[gnu::always_inline]] Lanes High() const { return {_mm512_movepi8_mask(v)}; }
  /// These bytes where `lanes` says yes, 0 elsewhere.
  [[gnu::always_inline]] Bytes Where(Lanes lanes) const { return {_mm512_maskz_mov_epi8(lanes.m, v)}; }
};

}  // namespace
}  // namespace simd::avx512
