#pragma once
// The line break rule where a line ends: behind a CR one LF is passed over. Used by the line
// splitting and by the scan's hot loop, so it includes no library code and has internal
// linkage (see conversion/registry/scan/hot_loop.h).

#include <cstddef>

namespace text {
namespace {

/// Where the next line begins behind the line break (CR or LF) at `at` of text[0, size):
/// behind a CR one LF is passed over. A CR that ends the text sets `crLast`, so that an LF
/// that begins the next piece is passed over.
[[gnu::always_inline]] inline std::size_t NextLineStart(const char* text, std::size_t size, std::size_t at,
                                                        bool& crLast) {
  std::size_t next = at + 1;
  if (text[at] == '\r') {
    if (next < size && text[next] == '\n') {
      ++next;
    } else if (next == size) {
      crLast = true;
    }
  }
  return next;
}

}  // namespace
}  // namespace text
