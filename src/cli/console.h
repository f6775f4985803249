#pragma once
// defconv's own seam to the system: its arguments and its two output streams.

#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// Writes UTF-8 text to standard output; on a Windows console it is shown as Unicode.
void WriteOut(std::string_view utf8);

/// The same for standard error.
void WriteErr(std::string_view utf8);

/// The program: takes the arguments behind the program name (UTF-8), returns the exit code.
int Main(const std::vector<std::string>& args);

}  // namespace cli
