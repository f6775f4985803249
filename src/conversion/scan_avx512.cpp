// The scan's hot loop with AVX-512BW: 64 bytes as one vector. Built with -mavx512bw -mpopcnt -mbmi.

#include <immintrin.h>

#include "conversion/scan_core.h"

namespace conversion {
namespace {

[[gnu::always_inline]] inline __m512i Bytes(int b) { return _mm512_set1_epi8(static_cast<char>(b)); }

// PlainByte for the 64 bytes `v` behind the 64 `before`. A letter's second byte with 40
// added behind D1 is 90..CF for D0 90..BF and D1 80..8F alike.
[[gnu::always_inline]] inline std::uint64_t NotPlain(__m512i v, __m512i before) {
  const std::uint64_t leadBefore = _mm512_cmpeq_epi8_mask(_mm512_and_si512(before, Bytes(0xFE)), Bytes(0xD0));
  const std::uint64_t lead = _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, Bytes(0xFE)), Bytes(0xD0));
  const __m512i offset =
      _mm512_sub_epi8(_mm512_add_epi8(v, _mm512_and_si512(_mm512_slli_epi16(before, 6), Bytes(0x40))), Bytes(0x90));
  const std::uint64_t second = _mm512_cmplt_epu8_mask(offset, Bytes(0x40)) &
                               _mm512_cmplt_epi8_mask(v, Bytes(0xC0));  // 80..BF, signed below C0
  return ((_mm512_movepi8_mask(v) & ~lead) | leadBefore) & ~(leadBefore & second);
}

struct Avx512 {
  template <bool kPlainText>
  [[gnu::always_inline]] static BlockMasks Classify(const char* p) {
    const __m512i v = _mm512_loadu_si512(p);
    const auto equal = [&](char c) -> std::uint64_t { return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c)); };
    BlockMasks m{equal('\r') | equal('\n') | equal('\0'), equal(';'), equal('\t')};
    if constexpr (kPlainText) m.rare |= NotPlain(v, _mm512_loadu_si512(p - 1));
    return m;
  }
};

}  // namespace

void ScanAvx512(ScanBatch& batch) { ScanFor<Avx512>(batch); }

}  // namespace conversion
