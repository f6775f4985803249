#include "conversion/record.h"

#include <cstring>

namespace conversion {
namespace {

constexpr std::size_t kFields = 6;
constexpr std::size_t kOperatorField = 4;  // counting from 0

}  // namespace

std::string_view RemoveTabs(std::string_view line, std::string& scratch) {
  if (line.find('\t') == std::string_view::npos) return line;
  scratch.clear();
  for (char c : line) {
    if (c != '\t') scratch += c;
  }
  return scratch;
}

std::string_view TrimControls(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20) --end;
  return s.substr(begin, end - begin);
}

std::optional<std::string_view> OperatorName(std::string_view line) {
  if (line.empty()) return std::nullopt;
  // Field i runs from starts[i] up to the separator behind it or the end of the line.
  std::size_t starts[kFields + 1];
  std::size_t fields = 1;
  starts[0] = 0;
  for (const char* p = line.data(), *end = line.data() + line.size();;) {
    const void* hit = std::memchr(p, ';', end - p);
    if (!hit) break;
    p = static_cast<const char*>(hit) + 1;
    if (fields > kFields) return std::nullopt;
    starts[fields++] = p - line.data();
  }
  // A separator at the very end opens no further field.
  if (line.back() == ';') --fields;
  if (fields != kFields) return std::nullopt;
  const std::size_t begin = starts[kOperatorField];
  return TrimControls(line.substr(begin, starts[kOperatorField + 1] - 1 - begin));
}

}  // namespace conversion
