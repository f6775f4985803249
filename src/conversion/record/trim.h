#pragma once
// Trimming a field of the registry: the rule the record rules and the scan share.

#include <cstddef>
#include <string_view>

namespace conversion {

/// Cuts the characters of code 0 to 32 from both ends.
inline std::string_view TrimControls(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20) --end;
  return s.substr(begin, end - begin);
}

}  // namespace conversion
