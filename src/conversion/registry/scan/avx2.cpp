// The scan's hot loop with AVX2: 64 bytes as two vectors. Built with -mavx2 -mpopcnt -mbmi.

#include "conversion/registry/scan/hot_loop.h"
#include "simd/vector.h"

namespace conversion {

void ScanAvx2(ScanBatch& batch) { ScanFor<VectorClassifier<simd::Bytes<32>>>(batch); }

}  // namespace conversion
