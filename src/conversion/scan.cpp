#include "conversion/scan.h"

#include <cstdlib>

namespace conversion {

// The hot loops, one per instruction set, each in its own unit built for that set.
void ScanPortable(ScanBatch& batch);
#if defined(__x86_64__)
void ScanSse2(ScanBatch& batch);
void ScanAvx2(ScanBatch& batch);
void ScanAvx512(ScanBatch& batch);
#endif

ScanPath WidestScanPath() {
#if defined(__x86_64__)
  // The processor's and the system's support: GCC checks that the system saves the wide
  // registers (XGETBV) before it reports AVX2 or AVX-512. The wide units also count bits
  // with POPCNT and BMI1, which every processor with AVX2 has so far.
  if (!__builtin_cpu_supports("popcnt") || !__builtin_cpu_supports("bmi")) return ScanPath::Sse2;
  if (__builtin_cpu_supports("avx512bw")) return ScanPath::Avx512;
  if (__builtin_cpu_supports("avx2")) return ScanPath::Avx2;
  return ScanPath::Sse2;
#else
  return ScanPath::Portable;
#endif
}

std::string_view ScanPathName(ScanPath path) {
  switch (path) {
    case ScanPath::Portable: return "portable";
    case ScanPath::Sse2: return "sse2";
    case ScanPath::Avx2: return "avx2";
    case ScanPath::Avx512: return "avx512";
  }
  return "";
}

ScanPath DefaultScanPath() {
  static const ScanPath path = [] {
    const ScanPath widest = WidestScanPath();
    const char* forced = std::getenv("DEFCODES_SCAN");
    if (forced == nullptr) return widest;
    for (ScanPath p : {ScanPath::Portable, ScanPath::Sse2, ScanPath::Avx2, ScanPath::Avx512}) {
      if (ScanPathName(p) == forced && p <= widest) return p;
    }
    return widest;
  }();
  return path;
}

ScanFunction ScanFunctionFor(ScanPath path) {
  switch (path) {
#if defined(__x86_64__)
    case ScanPath::Sse2: return ScanSse2;
    case ScanPath::Avx2: return ScanAvx2;
    case ScanPath::Avx512: return ScanAvx512;
#endif
    default: return ScanPortable;
  }
}

}  // namespace conversion
