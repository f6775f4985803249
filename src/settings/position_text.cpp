/*
 * Turns four window coordinates into one comma-joined text and back, and builds the screen-size
 * suffix for value names. A damaged word costs only its own slot when parsed.
 */
#include "settings/position_text.h"

#include "settings/values.h"

namespace settings {

std::string FormatPosition(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d);
}

std::array<std::optional<std::int32_t>, 4> ParsePosition(std::string_view text) {
  std::array<std::optional<std::int32_t>, 4> words;
  const auto isSeparator = [](char c) { return c == ',' || c == ' '; };
  std::size_t pos = 0;
  // Once the text runs out, the word is empty and ParseDecimal rejects it: "10,,x,7" gives 10,
  // none, 7, none.
  for (std::optional<std::int32_t>& word : words) {
    while (pos < text.size() && isSeparator(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !isSeparator(text[pos])) ++pos;
    if (const auto n = ParseDecimal(text.substr(start, pos - start), INT32_MIN, INT32_MAX)) {
      word = static_cast<std::int32_t>(*n);
    }
  }
  return words;
}

std::string ScreenSuffix(const Screen& screen) {
  return "(" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ")";
}

}  // namespace settings
