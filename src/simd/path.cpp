#include "simd/path.h"

#include <cstdlib>

namespace simd {

Path WidestPath() {
#if defined(__x86_64__)
  // The processor's and the system's support: GCC checks that the system saves the wide
  // registers (XGETBV) before it reports AVX2 or AVX-512. The wide paths also count bits
  // with POPCNT and BMI1 and convert UTF-8 with SSSE3, which every processor with AVX2 has.
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("popcnt") || !__builtin_cpu_supports("bmi") || !__builtin_cpu_supports("ssse3")) {
    return Path::Sse2;
  }
  if (__builtin_cpu_supports("avx512bw")) return Path::Avx512;
  if (__builtin_cpu_supports("avx2")) return Path::Avx2;
  return Path::Sse2;
#else
  return Path::Portable;
#endif
}

std::string_view PathName(Path path) {
  switch (path) {
    case Path::Portable: return "portable";
    case Path::Sse2: return "sse2";
    case Path::Avx2: return "avx2";
    case Path::Avx512: return "avx512";
  }
  return "";
}

std::optional<Path> ForcedPath() {
  const char* forced = std::getenv("DEFCODES_SCAN");
  if (forced == nullptr) return std::nullopt;
  for (Path p : kPaths) {
    if (PathName(p) == forced) return p;
  }
  return std::nullopt;
}

Path DefaultPath() {
  static const Path path = [] {
    const Path widest = WidestPath();
    const std::optional<Path> forced = ForcedPath();
    return forced && *forced <= widest ? *forced : widest;
  }();
  return path;
}

const bool searchWithSse2 = DefaultPath() >= Path::Sse2;

}  // namespace simd
