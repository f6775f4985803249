/*
 * Splits a binding line at its first "=" into views of the caller's text, and finds the first byte
 * an ID may not hold.
 */
#include "conversion/bindings/binding_line.h"

#include "conversion/record/trim.h"

namespace conversion {

std::optional<BindingLine> ReadBindingLine(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view id = line.substr(eq + 1);
  const std::size_t begin = id.find_first_not_of(' ');
  // For "  42 " begin is 2 and the last non-blank is at 3, so the length is 3 + 1 - 2 = 2. An ID
  // of blanks only has no begin and becomes empty.
  id = begin == std::string_view::npos ? std::string_view() : id.substr(begin, id.find_last_not_of(' ') + 1 - begin);
  return BindingLine{TrimControls(line.substr(0, eq)), id};
}

std::size_t ForbiddenInId(std::string_view providerId) {
  for (std::size_t at = 0; at < providerId.size(); ++at) {
    // Unsigned, since a Cyrillic byte in a signed char would be negative and pass for a control
    // character.
    const auto c = static_cast<unsigned char>(providerId[at]);
    if (c == ';' || c < 0x20 || c == 0x7F) return at;
  }
  return std::string_view::npos;
}

}  // namespace conversion
