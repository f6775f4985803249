// cli::BindingFileLines followed by conversion::EncodeBindingLines, as defconv reads a
// bindings file. A Windows-1251 file's lines all come back byte for byte; a UTF-8 file's
// lines come back exactly when Windows-1251 holds all of their characters, and the first
// line it does not hold raises the error naming that line.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = cli::BindingFileLines(bytes);
  for (const std::string& line : lines) Check(ReferenceWellFormedUtf8(line), "a binding line is not UTF-8");
  std::vector<std::string> encoded;
  std::string error;
  try {
    encoded = conversion::EncodeBindingLines(lines, [](std::size_t i) { return "line " + std::to_string(i + 1); });
  } catch (const tools::Error& e) {
    error = e.what();
  }

  if (!ReferenceWellFormedUtf8(bytes)) {
    Check(error.empty() && encoded == testing_support::ReferenceSplit(bytes),
          "a Windows-1251 file's lines do not come back");
    return 0;
  }
  const std::string_view utf8 = bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  Check(lines == testing_support::ReferenceSplit(utf8), "a UTF-8 file's lines differ from its text");
  const auto unfit =
      std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return !FitsCp1251(line); });
  if (unfit != lines.end()) {
    const std::string where = "В line " + std::to_string(unfit - lines.begin() + 1) + " есть символ ";
    Check(error.starts_with(where), "the first line Windows-1251 cannot hold is not the one named");
    return 0;
  }
  Check(error.empty() && encoded.size() == lines.size(), "a line Windows-1251 holds is refused");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Check(text::Cp1251ToUtf8(encoded[i]) == lines[i], "a line Windows-1251 holds does not come back");
  }
  return 0;
}
