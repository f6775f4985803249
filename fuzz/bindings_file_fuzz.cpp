// cli::BindingFileLines followed by conversion::EncodeBindingLines, as defconv reads a
// bindings file. A Windows-1251 file's lines all come back byte for byte; a UTF-8 file's
// lines are kept exactly when Windows-1251 holds all of their characters, and come back.
//
// Input: the file's bytes, whole.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "check.h"
#include "cli/bindings_file.h"
#include "conversion/binding_lines.h"
#include "support/reference_conversion.h"
#include "text/cp1251.h"

namespace {

using testing_support::ReferenceWellFormedUtf8;

// True when Windows-1251 holds every character of a well-formed UTF-8 text.
bool FitsCp1251(std::string_view utf8) {
  static const std::set<std::string, std::less<>> kCharacters = [] {
    std::set<std::string, std::less<>> characters;
    for (int byte = 0; byte < 256; ++byte) characters.insert(text::Cp1251ToUtf8(std::string(1, static_cast<char>(byte))));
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
  const conversion::EncodedBindings encoded = conversion::EncodeBindingLines(lines);
  for (const std::string& line : lines) Check(ReferenceWellFormedUtf8(line), "a binding line is not UTF-8");

  if (!ReferenceWellFormedUtf8(bytes)) {
    Check(encoded.rejected.empty() && encoded.lines == testing_support::ReferenceSplit(bytes),
          "a Windows-1251 file's lines do not come back");
    return 0;
  }
  const std::string_view utf8 = bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  Check(lines == testing_support::ReferenceSplit(utf8), "a UTF-8 file's lines differ from its text");
  std::size_t kept = 0, rejected = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (FitsCp1251(lines[i])) {
      Check(kept < encoded.lines.size() && text::Cp1251ToUtf8(encoded.lines[kept++]) == lines[i],
            "a line Windows-1251 holds does not come back");
    } else {
      Check(rejected < encoded.rejected.size() && encoded.rejected[rejected++] == i,
            "a line Windows-1251 cannot hold is not rejected");
    }
  }
  Check(kept == encoded.lines.size() && rejected == encoded.rejected.size(),
        "more lines encoded or rejected than there are");
  return 0;
}
