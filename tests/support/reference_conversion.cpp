#include "support/reference_conversion.h"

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

}  // namespace testing_support
