// The scan's hot loop with SSE2, which every x86-64 processor has: 64 bytes as four vectors.

#include "conversion/scan/hot_loop.h"
#include "simd/sse2.h"

namespace conversion {

void ScanSse2(ScanBatch& batch) { ScanFor<VectorClassifier<simd::sse2::Bytes>>(batch); }

}  // namespace conversion
