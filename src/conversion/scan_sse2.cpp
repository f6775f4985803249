// The scan's hot loop with SSE2, which every x86-64 processor has: 64 bytes as four vectors.

#include <emmintrin.h>

#include "conversion/scan_core.h"

namespace conversion {
namespace {

[[gnu::always_inline]] inline std::uint64_t Mask16(__m128i v, std::size_t shift) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << shift;
}

[[gnu::always_inline]] inline BlockMasks ClassifySse2(const char* p) {
  BlockMasks m{};
  for (std::size_t i = 0; i < 64; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i breaks = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    m.breaks |= Mask16(breaks, i);
    m.separators |= Mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')), i);
    m.tabs |= Mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), i);
    m.high |= Mask16(v, i);
    m.leadD0 |= Mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD0))), i);
    m.leadD1 |= Mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD1))), i);
    // Signed, 80..BF are the bytes below C0 and 80..8F those below 90.
    m.trail |= Mask16(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0))), i);
    m.lowTrail |= Mask16(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0x90))), i);
  }
  return m;
}

}  // namespace

void ScanSse2(ScanBatch& batch) { ScanFor<ClassifySse2>(batch); }

}  // namespace conversion
