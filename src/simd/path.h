#pragma once
// Which instruction set the vector code of the scan, the byte search and the UTF-8 conversion
// uses: chosen once for the process, the same for all of them.

#include <optional>
#include <string_view>

namespace simd {

/// The ways the code can look at the bytes, from the narrowest to the widest.
enum class Path { Portable, Sse2, Avx2, Avx512 };

inline constexpr Path kPaths[] = {Path::Portable, Path::Sse2, Path::Avx2, Path::Avx512};

/// The widest path this processor has.
Path WidestPath();

/// The path named by the environment variable DEFCODES_SCAN (portable, sse2, avx2, avx512),
/// whether or not the processor has it; none when it is not set or names no path.
std::optional<Path> ForcedPath();

/// The path the code uses, chosen once: the forced one when the processor has it, the widest
/// otherwise, so that a test run can force each path.
Path DefaultPath();

/// The path's name as DEFCODES_SCAN spells it.
std::string_view PathName(Path path);

/// Whether the byte search uses SSE2: set once at start-up from DefaultPath. Code run before
/// that (static initializers) sees false and searches byte by byte, which finds the same.
extern const bool searchWithSse2;

}  // namespace simd
