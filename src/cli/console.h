#pragma once
// defconv's own seam to the system: its arguments, its input and two output streams and the user's
// language (UserLanguage, cli/language.h).

#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// Writes UTF-8 text to standard output; on a Windows console it is shown as Unicode. False
/// when not all of it could be written (no standard output, a full disk, a closed pipe).
bool WriteOut(std::string_view utf8);

/// The same for standard error.
bool WriteErr(std::string_view utf8);

/// Writes bytes to standard output as they are, a console included; false when not all of
/// them could be written.
bool WriteBytesOut(std::string_view bytes);

/// Reads standard input to its end into `bytes`; what is typed on a Windows console comes as
/// UTF-8. False when it cannot be read.
bool ReadAllIn(std::string& bytes);

/// The program: takes the arguments behind the program name (UTF-8), returns the exit code.
int Main(const std::vector<std::string>& args);

}  // namespace cli
