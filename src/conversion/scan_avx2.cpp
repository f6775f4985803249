// The scan's hot loop with AVX2: 64 bytes as two vectors. Built with -mavx2 -mpopcnt -mbmi.

#include <immintrin.h>

#include "conversion/scan_core.h"

namespace conversion {
namespace {

[[gnu::always_inline]] inline std::uint64_t Mask32(__m256i v, std::size_t shift) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(v))) << shift;
}

[[gnu::always_inline]] inline BlockMasks ClassifyAvx2(const char* p) {
  BlockMasks m{};
  for (std::size_t i = 0; i < 64; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i breaks = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))),
        _mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
    m.breaks |= Mask32(breaks, i);
    m.separators |= Mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(';')), i);
    m.tabs |= Mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')), i);
    m.high |= Mask32(v, i);
    m.leadD0 |= Mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xD0))), i);
    m.leadD1 |= Mask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xD1))), i);
    // Signed, 80..BF are the bytes below C0 and 80..8F those below 90.
    m.trail |= Mask32(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xC0)), v), i);
    m.lowTrail |= Mask32(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x90)), v), i);
  }
  return m;
}

}  // namespace

void ScanAvx2(ScanBatch& batch) { ScanFor<ClassifyAvx2>(batch); }

}  // namespace conversion
