#pragma once
// Small registry texts for tests.

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

/// A registry text: a header with "DEF", the given record lines, then unbound filler records
/// up to `totalLines` lines in all; CR LF after every line.
std::string RegistryText(const std::vector<std::string>& records, std::size_t totalLines = 4000);

}  // namespace testing_support
