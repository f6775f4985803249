#pragma once
// The binding lines of a fuzz input: Windows-1251 bytes separated by LF.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> SplitAtLf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t lf = std::min(text.find('\n', from), text.size());
    lines.emplace_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  return lines;
}
