// cli::ReadBindingsFile followed by conversion::EncodeBindingLines, as defconv reads a
// bindings file. A Windows-1251 file's lines all come back byte for byte, comments emptied;
// a UTF-8 file's lines come back exactly when Windows-1251 holds all of their characters;
// the first line it does not hold, or whose provider ID holds ";", a tab or a control
// character, raises the error naming that line. A UTF-16 file gives UTF-8 lines.
//
// Input: the file's bytes, whole.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "check.h"
#include "cli/bindings_file.h"
#include "conversion/bindings/binding_lines.h"
#include "support/reference_conversion.h"
#include "text/cp1251.h"
#include "tools/error.h"

namespace {

using testing_support::ReferenceWellFormedUtf8;

// True when Windows-1251 holds every character of a well-formed UTF-8 text.
bool FitsCp1251(std::string_view utf8) {
  static const std::set<std::string, std::less<>> kCharacters = [] {
    std::set<std::string, std::less<>> characters;
    for (int byte = 0; byte < 256; ++byte)
      characters.insert(text::Cp1251ToUtf8(std::string(1, static_cast<char>(byte))));
    return characters;
  }();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (!kCharacters.count(utf8.substr(i, length))) return false;
    i += length;
  }
  return true;
}

// The lines as the file reads them: a line whose first character past the characters of
// code 0 to 32 is "#" is a comment, left empty.
std::vector<std::string> WithoutComments(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    const auto first =
        std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
    if (first != line.end() && *first == '#') line.clear();
  }
  return lines;
}

// Whether the line's provider ID (behind its first "=", blanks cut) holds ";", a tab or a
// control character.
bool ForbiddenId(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view id = line.substr(eq + 1);
  while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
  while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
  return std::any_of(id.begin(), id.end(),
                     [](char c) { return c == ';' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The index of the first line the encoding refuses, or the lines' count.
std::size_t FirstRefused(const std::vector<std::string>& lines, bool utf8) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if ((utf8 && !FitsCp1251(lines[i])) || ForbiddenId(lines[i])) return i;
  }
  return lines.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = cli::ReadBindingsFile(bytes).lines;
  for (const std::string& line : lines) Check(ReferenceWellFormedUtf8(line), "a binding line is not UTF-8");
  std::vector<std::string> encoded;
  std::string error;
  try {
    encoded = conversion::EncodeBindingLines(lines, [](std::size_t i) { return "line " + std::to_string(i + 1); });
  } catch (const tools::Error& e) {
    error = e.what();
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return 0;

  const bool utf8 = ReferenceWellFormedUtf8(bytes);
  const std::string_view text = bytes.substr(utf8 && bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  const std::vector<std::string> expected = WithoutComments(testing_support::ReferenceSplit(text));
  if (utf8) Check(lines == expected, "a UTF-8 file's lines differ from its text");
  const std::size_t refused = FirstRefused(utf8 ? lines : expected, utf8);
  if (refused != lines.size()) {
    Check(error.starts_with("В line " + std::to_string(refused + 1) + " "),
          "the first line refused is not the one named");
    return 0;
  }
  Check(error.empty() && encoded.size() == lines.size(), "a line that may bind is refused");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (utf8) {
      Check(text::Cp1251ToUtf8(encoded[i]) == lines[i], "a line Windows-1251 holds does not come back");
    } else {
      Check(encoded[i] == expected[i], "a Windows-1251 file's lines do not come back");
    }
  }
  return 0;
}
