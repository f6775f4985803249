// The scan's hot loop with AVX2: 64 bytes as two vectors. Built with -mavx2 -mpopcnt -mbmi.

#include <immintrin.h>

#include "conversion/scan_core.h"

namespace conversion {
namespace {

[[gnu::always_inline]] inline __m256i Bytes(int b) { return _mm256_set1_epi8(static_cast<char>(b)); }

[[gnu::always_inline]] inline std::uint64_t Mask32(__m256i v, std::size_t shift) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(v))) << shift;
}

// PlainByte for 32 bytes `v` behind the 32 `before`, as the vectors' high bits. A letter's
// second byte with 40 added behind D1 is 90..CF for D0 90..BF and D1 80..8F alike.
[[gnu::always_inline]] inline __m256i NotPlain(__m256i v, __m256i before) {
  const __m256i leadBefore = _mm256_cmpeq_epi8(_mm256_and_si256(before, Bytes(0xFE)), Bytes(0xD0));
  const __m256i lead = _mm256_cmpeq_epi8(_mm256_and_si256(v, Bytes(0xFE)), Bytes(0xD0));
  const __m256i offset =
      _mm256_sub_epi8(_mm256_add_epi8(v, _mm256_and_si256(_mm256_slli_epi16(before, 6), Bytes(0x40))), Bytes(0x90));
  const __m256i inRange = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, Bytes(0x3F)), offset);
  const __m256i second = _mm256_and_si256(_mm256_cmpgt_epi8(Bytes(0xC0), v), inRange);  // 80..BF, signed below C0
  const __m256i letter = _mm256_and_si256(leadBefore, second);
  return _mm256_andnot_si256(letter, _mm256_or_si256(_mm256_andnot_si256(lead, v), leadBefore));
}

struct Avx2 {
  template <bool kPlainText>
  [[gnu::always_inline]] static BlockMasks Classify(const char* p) {
    BlockMasks m{0, 0, 0};
    for (std::size_t i = 0; i < 64; i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      const __m256i breaks = _mm256_or_si256(
          _mm256_or_si256(_mm256_cmpeq_epi8(v, Bytes('\r')), _mm256_cmpeq_epi8(v, Bytes('\n'))),
          _mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
      m.breaks |= Mask32(breaks, i);
      m.separators |= Mask32(_mm256_cmpeq_epi8(v, Bytes(';')), i);
      __m256i rare = _mm256_cmpeq_epi8(v, Bytes('\t'));
      if constexpr (kPlainText) {
        rare = _mm256_or_si256(rare, NotPlain(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1))));
      }
      m.rare |= Mask32(rare, i);
    }
    return m;
  }
};

}  // namespace

void ScanAvx2(ScanBatch& batch) { ScanFor<Avx2>(batch); }

}  // namespace conversion
