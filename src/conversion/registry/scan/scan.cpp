#include "conversion/registry/scan/scan.h"

namespace conversion {

// The hot loops, one per instruction set, each in its own unit built for that set.
void ScanPortable(ScanBatch& batch);
#if defined(__x86_64__)
void ScanSse2(ScanBatch& batch);
void ScanAvx2(ScanBatch& batch);
void ScanAvx512(ScanBatch& batch);
#endif

ScanFunction ScanFunctionFor(simd::Path path) {
  switch (path) {
#if defined(__x86_64__)
    case simd::Path::Sse2: return ScanSse2;
    case simd::Path::Avx2: return ScanAvx2;
    case simd::Path::Avx512: return ScanAvx512;
#endif
    default: return ScanPortable;
  }
}

}  // namespace conversion
