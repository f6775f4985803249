#pragma once
// Reading defconv's bindings file.

#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// The binding lines of a bindings file, as UTF-8: the bytes are taken as UTF-8 when they
/// are valid UTF-8 (a leading byte-order mark is dropped), otherwise as Windows-1251, and
/// split by the registry's line splitting.
std::vector<std::string> BindingFileLines(std::string_view bytes);

}  // namespace cli
