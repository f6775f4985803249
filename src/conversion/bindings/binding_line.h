#pragma once
// One binding line read as name "=" provider ID, and what a provider ID may hold.

#include <cstddef>
#include <optional>
#include <string_view>

namespace conversion {

/// A binding line's two parts. The views point into the line.
struct BindingLine {
  std::string_view name;        ///< before the first "=", the characters of code 0 to 32 cut from both ends
  std::string_view providerId;  ///< behind it, further "=" included, blanks cut from both ends
};

/// Reads the line as name "=" provider ID; unset for a line without "=". The name is trimmed
/// as a record's operator name is, so that a blank typed beside it cannot keep it from
/// matching; the ID of blanks only, as a tab or control character in it is refused
/// (ForbiddenInId). A line whose ID is empty binds nothing.
std::optional<BindingLine> ReadBindingLine(std::string_view line);

/// The position of the first byte of a provider ID that a result line cannot carry behind
/// its fields (";" would add a field, a tab would be dropped by the next reading, a control
/// character is invisible), or std::string_view::npos when there is none.
std::size_t ForbiddenInId(std::string_view providerId);

}  // namespace conversion
