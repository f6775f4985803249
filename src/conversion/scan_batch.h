#pragma once
// What one call of the registry scan's hot loop takes and hands back.

#include <cstddef>

namespace conversion {

/// Most lines one call hands back before it returns.
inline constexpr std::size_t kScanBatchLines = 512;

/// A line that the scan hands back, by positions in the piece.
struct ScanLine {
  std::size_t begin;      ///< the line's first byte
  std::size_t end;        ///< the break (CR, LF or NUL) behind it
  std::size_t nameBegin;  ///< the fifth field, untrimmed, when tab is false
  std::size_t nameEnd;
  bool tab;  ///< the line holds a tab: its fields are read by the step-by-step rules
};

/// One piece being scanned for complete lines from `pos`, a line's start. A call counts each
/// complete line (one that ends at a CR, LF or NUL inside the piece) in `lines`, and hands
/// back in `out` those with a tab and those of six fields. It returns when `out` is full, at
/// the first NUL (setting `ended`), or when no complete line is left; `pos` is then where the
/// next line begins, or the piece's size. Behind a CR an LF is passed over; `afterCr` is set
/// when a CR is the piece's last byte, so that an LF first in the next piece is passed over.
struct ScanBatch {
  const char* text;
  std::size_t size;
  std::size_t pos = 0;
  std::size_t lines = 0;
  bool ended = false;
  bool afterCr = false;
  ScanLine* out;
  std::size_t count = 0;
};

}  // namespace conversion
