// The scan's hot loop with AVX-512BW: 64 bytes as one vector. Built with -mavx512bw -mpopcnt -mbmi.

#include <immintrin.h>

#include "conversion/scan_core.h"

namespace conversion {
namespace {

[[gnu::always_inline]] inline BlockMasks ClassifyAvx512(const char* p) {
  const __m512i v = _mm512_loadu_si512(p);
  const auto equal = [&](char c) -> std::uint64_t { return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c)); };
  // Signed, 80..BF are the bytes below C0 and 80..8F those below 90.
  const auto below = [&](int c) -> std::uint64_t {
    return _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(c)));
  };
  return BlockMasks{equal('\r') | equal('\n') | equal('\0'), equal(';'), equal('\t'), _mm512_movepi8_mask(v),
                    equal(static_cast<char>(0xD0)), equal(static_cast<char>(0xD1)), below(0xC0), below(0x90)};
}

}  // namespace

void ScanAvx512(ScanBatch& batch) { ScanFor<ClassifyAvx512>(batch); }

}  // namespace conversion
