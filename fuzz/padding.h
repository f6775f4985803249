#pragma once
// The empty lines a fuzz input may have appended to its source, to get the run past its
// least-lines check: they hold no fields, so they add no records. Made once, not per input.

#include <string>

inline const std::string& Padding() {
  static const std::string padding = [] {
    std::string lines;
    for (int i = 0; i < 4000; ++i) lines += "\r\n";
    return lines;
  }();
  return padding;
}
