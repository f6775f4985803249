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

// Well-formed UTF-8 by the table of valid byte sequences, written apart from the product's
// decoder so that a wrong encoding guess shows.
bool WellFormedUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
      more = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    if (s.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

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
  for (const std::string& line : lines) Check(WellFormedUtf8(line), "a binding line is not UTF-8");

  if (!WellFormedUtf8(bytes)) {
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
