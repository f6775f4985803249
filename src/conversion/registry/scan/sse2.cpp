// The scan's hot loop with SSE2, which every x86-64 processor has: 64 bytes as four vectors.

#include "conversion/registry/scan/hot_loop.h"
#include "simd/vector.h"

namespace conversion {

void ScanSse2(ScanBatch& batch) { ScanFor<VectorClassifier<simd::Bytes<16>>>(batch); }

}  // namespace conversion
