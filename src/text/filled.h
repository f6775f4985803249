#pragma once
// Filling a message: the one way every text of the program puts values into its words.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace text {

/// The phrase with each "%x" replaced by the value named 'x', in one pass from the left, so
/// that a value is never read for marks; a "%" before a name not given stays as it is.
std::string Filled(std::string_view phrase, std::initializer_list<std::pair<char, std::string_view>> values);

}  // namespace text
