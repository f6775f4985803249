#pragma once
// The empty lines a fuzz input may have appended to its source, to get the run past its
// least-lines check: they hold no fields, so they add no records. Made once, not per input.

#include <cstddef>
#include <string>

/// How much of the padding a source read in small pieces still gets in them: with the
/// fuzzer's bytes before it, that shows every piece boundary the padding can; further on, the
/// same empty lines would only repeat them, at the cost of most of such an input's time.
inline constexpr std::size_t kPaddingInSmallPieces = 512;

/// Where a source whose last `padding` bytes are padding stops coming in small pieces
/// (MemoryFileSystem::piecedUpTo).
inline std::size_t SmallPiecesEnd(std::size_t sourceSize, std::size_t padding) {
  return sourceSize - padding + (padding < kPaddingInSmallPieces ? padding : kPaddingInSmallPieces);
}

inline const std::string& Padding() {
  static const std::string padding = [] {
    std::string lines;
    for (int i = 0; i < 4000; ++i) lines += "\r\n";
    return lines;
  }();
  return padding;
}
