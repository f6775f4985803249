#pragma once
// The record rules for one line of the registry.

#include <optional>
#include <string>
#include <string_view>

namespace conversion {

/// The line with every tab removed: the line itself when it holds none, otherwise a copy
/// made in `scratch`.
std::string_view RemoveTabs(std::string_view line, std::string& scratch);

/// Cuts the characters of code 0 to 32 from both ends.
std::string_view TrimControls(std::string_view s);

/// The operator name of a tab-free record line: its fifth ";"-separated field, trimmed,
/// when the line has exactly six fields. A single ";" at the end adds no empty field, two
/// add one; an empty line has none.
std::optional<std::string_view> OperatorName(std::string_view tabFreeLine);

}  // namespace conversion
