// The scan's hot loop with SSE2, which every x86-64 processor has: 64 bytes as four vectors.

#include <emmintrin.h>

#include "conversion/scan_core.h"

namespace conversion {
namespace {

[[gnu::always_inline]] inline __m128i Bytes(int b) { return _mm_set1_epi8(static_cast<char>(b)); }

[[gnu::always_inline]] inline std::uint64_t Mask16(__m128i v, std::size_t shift) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << shift;
}

// PlainByte for sixteen bytes `v` behind the sixteen `before`, as the vectors' high bits. A
// letter's second byte with 40 added behind D1 is 90..CF for D0 90..BF and D1 80..8F alike.
[[gnu::always_inline]] inline __m128i NotPlain(__m128i v, __m128i before) {
  const __m128i leadBefore = _mm_cmpeq_epi8(_mm_and_si128(before, Bytes(0xFE)), Bytes(0xD0));
  const __m128i lead = _mm_cmpeq_epi8(_mm_and_si128(v, Bytes(0xFE)), Bytes(0xD0));
  const __m128i offset =
      _mm_sub_epi8(_mm_add_epi8(v, _mm_and_si128(_mm_slli_epi16(before, 6), Bytes(0x40))), Bytes(0x90));
  const __m128i inRange = _mm_cmpeq_epi8(_mm_min_epu8(offset, Bytes(0x3F)), offset);
  const __m128i second = _mm_and_si128(_mm_cmplt_epi8(v, Bytes(0xC0)), inRange);  // 80..BF, signed below C0
  const __m128i letter = _mm_and_si128(leadBefore, second);
  return _mm_andnot_si128(letter, _mm_or_si128(_mm_andnot_si128(lead, v), leadBefore));
}

struct Sse2 {
  template <bool kPlainText>
  [[gnu::always_inline]] static BlockMasks Classify(const char* p) {
    BlockMasks m{0, 0, 0};
    for (std::size_t i = 0; i < 64; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, Bytes('\r')), _mm_cmpeq_epi8(v, Bytes('\n'))),
                                          _mm_cmpeq_epi8(v, _mm_setzero_si128()));
      m.breaks |= Mask16(breaks, i);
      m.separators |= Mask16(_mm_cmpeq_epi8(v, Bytes(';')), i);
      __m128i rare = _mm_cmpeq_epi8(v, Bytes('\t'));
      if constexpr (kPlainText) {
        rare = _mm_or_si128(rare, NotPlain(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1))));
      }
      m.rare |= Mask16(rare, i);
    }
    return m;
  }
};

}  // namespace

void ScanSse2(ScanBatch& batch) { ScanFor<Sse2>(batch); }

}  // namespace conversion
