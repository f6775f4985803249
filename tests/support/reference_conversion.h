#pragma once
// The conversion written out step by step from its rules, slowly and plainly, with the same
// ReplacePattern calls the rules name: the yardstick the product is compared with.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// The line splitting, byte by byte.
std::vector<std::string> ReferenceSplit(std::string_view text);

struct ReferenceOutcome {
  std::string error;   ///< the message of the failing check, empty on success
  std::string result;  ///< the result file's bytes on success
};

/// Checks and converts registry bytes with the given binding lines (Windows-1251).
ReferenceOutcome ReferenceConvert(std::string_view source, const std::vector<std::string>& bindingLines);

}  // namespace testing_support
