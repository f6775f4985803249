// The scan's hot loop with AVX-512BW: 64 bytes as one vector. Built with -mavx512bw -mpopcnt -mbmi.

#include "simd/avx512.h"
#include "conversion/registry/scan/hot_loop.h"

namespace conversion {

void ScanAvx512(ScanBatch& batch) { ScanFor<VectorClassifier<simd::avx512::Bytes>>(batch); }

}  // namespace conversion
