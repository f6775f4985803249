#include "support/reference_conversion.h"

#include <cstdio>
#include <map>

#include "text/cp1251.h"
#include "tools/tools.h"

namespace testing_support {

std::vector<std::string> ReferenceSplit(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    std::string line;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') {
      line += text[i++];
    }
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    lines.push_back(line);
  }
  return lines;
}

namespace {

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// The provider ID of the last binding line whose name equals the operator name, letter case
// ignored; false when no line has that name.
bool LookUp(const std::vector<std::string>& bindings, const std::string& name, std::string& id) {
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
    const std::size_t eq = it->find('=');
    if (eq == std::string::npos) continue;
    if (text::UpperCp1251(it->substr(0, eq)) == text::UpperCp1251(name)) {
      id = it->substr(eq + 1);
      return true;
    }
  }
  return false;
}

}  // namespace

ReferenceOutcome ReferenceConvert(std::string_view source, const std::vector<std::string>& bindingLines) {
  const std::vector<std::string> sourceLines = ReferenceSplit(source);
  if (sourceLines.size() < 4000) return {"В исходном файле слишком мало информации!", {}};
  if (sourceLines[0].find("DEF") == std::string::npos) {
    return {"Исходный файл не содержит необходимый заголовок!", {}};
  }
  std::vector<std::string> resultLines;
  for (std::size_t i = 1; i < sourceLines.size(); ++i) {
    const std::string tabFree = tools::ReplacePattern(sourceLines[i], "\t", "", tools::ReplaceAll);
    const std::string fieldText = tools::ReplacePattern(tabFree, ";", "\r\n", tools::ReplaceAll);
    const std::vector<std::string> fields = ReferenceSplit(fieldText);
    if (fields.size() != 6) continue;
    std::string id;
    if (!LookUp(bindingLines, Trim(fields[4]), id)) continue;
    resultLines.push_back(tabFree + ";" + id);
  }
  if (resultLines.empty()) return {"Нет данных для сохранения в результирующий файл!", {}};
  ReferenceOutcome outcome;
  for (const std::string& line : resultLines) outcome.result += line + "\r\n";
  return outcome;
}

std::size_t ReferenceFieldCount(const std::string& line) {
  const std::string tabFree = tools::ReplacePattern(line, "\t", "", tools::ReplaceAll);
  return ReferenceSplit(tools::ReplacePattern(tabFree, ";", "\r\n", tools::ReplaceAll)).size();
}

bool ReferenceWellFormedUtf8(std::string_view s) {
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

namespace {

std::string FirstSix(const std::string& line) {
  std::size_t separators = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ';' && ++separators == 6) return line.substr(0, i);
  }
  return line;
}

}  // namespace

ReferenceCharacters ReferenceUtf8ToCp1251(std::string_view utf8) {
  static const std::map<std::string, char, std::less<>> kBytes = [] {
    std::map<std::string, char, std::less<>> bytes;
    for (int b = 0; b < 256; ++b) bytes[text::Cp1251ToUtf8(std::string(1, static_cast<char>(b)))] = static_cast<char>(b);
    return bytes;
  }();
  ReferenceCharacters out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = utf8.substr(i, length);
    if (!ReferenceWellFormedUtf8(character)) {
      out.status = ReferenceCharacters::Malformed;
      return out;
    }
    const auto it = kBytes.find(character);
    if (it == kBytes.end()) {
      out.status = ReferenceCharacters::Unmapped;
      out.character = lead & (0xFFu >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) out.character = out.character << 6 | (static_cast<unsigned char>(character[k]) & 0x3Fu);
      return out;
    }
    out.text += it->second;
    i += length;
  }
  return out;
}

ReferenceOutcome ReferenceConvertCurrent(std::string_view source, const std::vector<std::string>& bindingLines) {
  std::vector<std::string> lines = ReferenceSplit(source);
  if (lines.size() < 4000) return {"В исходном файле слишком мало информации!", {}};
  if (lines[0].find("DEF") == std::string::npos) {
    return {"Исходный файл не содержит необходимый заголовок!", {}};
  }
  const std::string_view bom = "\xEF\xBB\xBF";
  const bool marked = source.substr(0, bom.size()) == bom;
  const bool utf8 = marked || ReferenceWellFormedUtf8(source.substr(0, source.find('\0')));
  if (marked) lines[0].erase(0, bom.size());
  const bool cut = ReferenceFieldCount(lines[0]) > 6;
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = i > 0 && cut ? FirstSix(lines[i]) : lines[i];
    if (!utf8) {
      text += line + "\r\n";
      continue;
    }
    const ReferenceCharacters converted = ReferenceUtf8ToCp1251(line);
    const std::string at = "Line " + std::to_string(i + 1) + " of the source file ";
    if (converted.status == ReferenceCharacters::Malformed) {
      return {at + "is not valid UTF-8, though the file begins with a byte-order mark", {}};
    }
    if (converted.status == ReferenceCharacters::Unmapped) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(converted.character));
      return {at + "holds a character that Windows-1251 cannot hold (" + hex + ")", {}};
    }
    text += converted.text + "\r\n";
  }
  return ReferenceConvert(text, bindingLines);
}

}  // namespace testing_support
