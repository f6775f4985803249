/*
 * Forms the application title from the executable's path and ends error texts with a full stop.
 * The title is taken apart by whole UTF-8 characters, so that a letter of several bytes is never
 * split.
 */
#include "app/application_rules.h"

#include <optional>

#include "text/cp1251.h"
#include "text/utf8.h"

namespace app {
namespace {

// One character in lower case: a character that Windows-1251 holds goes through its table.
std::string LowerCharacter(std::string_view utf8) {
  const std::optional<std::string> byte = text::Utf8ToCp1251(utf8);
  if (!byte || byte->size() != 1) return std::string(utf8);
  const unsigned char lower = text::LowerCp1251(static_cast<unsigned char>((*byte)[0]));
  return text::Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(&lower), 1));
}

}  // namespace

std::string ApplicationTitle(std::string_view exePath) {
  std::string_view name = exePath;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // Without a full stop find gives npos and the whole name stays. C:\A\DEFCODES.V2.EXE leaves
  // DEFCODES, which becomes Defcodes.
  name = name.substr(0, name.find('.'));

  std::string title;
  std::size_t pos = 0;
  bool first = true;
  while (pos < name.size()) {
    const std::size_t start = pos;
    char32_t cp = 0;
    // Moves pos past the character; the loop ends only because of that.
    text::DecodeUtf8(name, pos, cp);
    const std::string_view character = name.substr(start, pos - start);
    title += first ? std::string(character) : LowerCharacter(character);
    first = false;
  }
  return title;
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The cast keeps bytes from 0x80 up from comparing as negative where char is signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace app
