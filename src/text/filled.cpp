/*
 * Copies the phrase byte by byte and looks up the byte behind each "%" in the given list, where
 * the first of two equal names wins.
 */
#include "text/filled.h"

namespace text {

std::string Filled(std::string_view phrase, std::initializer_list<std::pair<char, std::string_view>> values) {
  std::string out;
  out.reserve(phrase.size());
  for (std::size_t at = 0; at < phrase.size(); ++at) {
    const char c = phrase[at];
    if (c == '%' && at + 1 < phrase.size()) {
      const char name = phrase[at + 1];
      const auto* value = values.begin();
      while (value != values.end() && value->first != name) ++value;
      if (value != values.end()) {
        out += value->second;
        // With the loop's own step this passes both bytes of the mark.
        ++at;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace text
