#pragma once
// Reading defconv's bindings file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// A bindings file as its lines.
struct BindingsFile {
  /// The binding lines, UTF-8, one per line of the file, so that lines[i] is its line i + 1;
  /// a comment (a line whose first character past blanks is "#") is left empty.
  std::vector<std::string> lines;
  /// The numbers (from 1) of the lines that hold more than blanks and no "=": they bind
  /// nothing.
  std::vector<std::size_t> withoutEquals;
};

/// Reads a bindings file's bytes: UTF-16 when they begin with its byte-order mark (either
/// byte order; Notepad's "Unicode", PowerShell's ">"), UTF-8 when they are valid UTF-8 (a
/// leading byte-order mark is dropped), otherwise Windows-1251; split by the registry's line
/// splitting.
BindingsFile ReadBindingsFile(std::string_view bytes);

}  // namespace cli
