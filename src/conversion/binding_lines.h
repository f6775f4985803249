#pragma once
// Binding lines typed by the user (UTF-8) in the Windows-1251 form the registry uses.

#include <cstddef>
#include <string>
#include <vector>

namespace conversion {

struct EncodedBindings {
  std::vector<std::string> lines;     ///< Windows-1251, in the given order
  std::vector<std::size_t> rejected;  ///< indices of lines that Windows-1251 cannot hold
};

/// Converts each line to Windows-1251; a line holding a character that the code page cannot
/// hold is left out (it would bind nothing) and its index reported.
EncodedBindings EncodeBindingLines(const std::vector<std::string>& utf8Lines);

}  // namespace conversion
