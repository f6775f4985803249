#pragma once
// A hashed map by byte string that finds a std::string_view key without making a string of it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace text {

/// The hash of a string's bytes, for std::string and std::string_view alike.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// A map by byte string whose find, contains and count take a std::string_view.
template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

}  // namespace text
