/*
 * Turns typed lines into Windows-1251 and checks the provider ID of each, throwing at the first
 * line that fails. The result has one line per input line in the same order, so an index means the
 * same line in both. Lines without "=" are passed on unchecked.
 */
#include "conversion/bindings/binding_lines.h"

#include "conversion/bindings/binding_line.h"
#include "conversion/registry/current_format.h"
#include "text/cp1251.h"
#include "text/shown_character.h"
#include "tools/error.h"

namespace conversion {

std::vector<std::string> EncodeBindingLines(const std::vector<std::string>& utf8Lines,
                                            const std::function<std::string(std::size_t)>& where) {
  std::vector<std::string> lines;
  lines.reserve(utf8Lines.size());
  for (std::size_t i = 0; i < utf8Lines.size(); ++i) {
    // The UTF-8 length is room enough: a character takes one byte in Windows-1251 and at least one
    // in UTF-8. The surplus is cut off once the size is known.
    std::string& line = lines.emplace_back(utf8Lines[i].size(), '\0');
    const text::Utf8ToCp1251Outcome outcome = text::ConvertUtf8ToCp1251(utf8Lines[i], line.data());
    if (outcome.status == text::Utf8ToCp1251Outcome::Unmapped) {
      throw tools::Error(UnencodableMessage(where(i), outcome.character));
    }
    // Bytes that are not UTF-8 (a command line in another encoding) are taken as they are.
    if (outcome.status == text::Utf8ToCp1251Outcome::Converted) {
      line.resize(outcome.size);
    } else {
      // The failed conversion may have written part of the buffer, so the whole line is replaced.
      line = utf8Lines[i];
    }
    // The check runs on the converted bytes, the form in which the ID would reach the result.
    if (const std::optional<BindingLine> read = ReadBindingLine(line)) {
      const std::size_t at = ForbiddenInId(read->providerId);
      if (at != std::string_view::npos) {
        throw tools::Error("В " + where(i) + " ИД поставщика содержит символ " +
                           text::NamedCharacter(static_cast<unsigned char>(read->providerId[at])) +
                           ", которого не может быть в ИД результирующего файла");
      }
    }
  }
  return lines;
}

}  // namespace conversion
