/*
 * Builds registry texts in memory by appending a header, the given records as they stand and then
 * padding, with the header counted as the first line.
 */
#include "support/registry_text.h"

#include <optional>
#include <stdexcept>

#include "text/cp1251.h"

namespace testing_support {

std::string Cp1251(const std::string& utf8) {
  const std::optional<std::string> bytes = text::Utf8ToCp1251(utf8);
  if (!bytes) throw std::invalid_argument("not Windows-1251: " + utf8);
  return *bytes;
}

std::string RegistryText(const std::vector<std::string>& records, std::size_t totalLines) {
  std::string text = "ABC/ DEF;From;To;Capacity;Operator;Region\r\n";
  std::size_t lines = 1;
  for (const std::string& record : records) {
    text += record + "\r\n";
    ++lines;
  }
  // Adds nothing when the records already reach `totalLines`, so the text can be longer than
  // asked.
  for (; lines < totalLines; ++lines) text += "900;0;99;100;Filler;Region\r\n";
  return text;
}

std::string TodayRegistryText(const std::vector<std::string>& records) {
  std::string text =
      "\xEF\xBB\xBF"
      "ABC/ DEF;From;To;Capacity;Operator;Region;Territory;ИНН\n";
  for (const std::string& record : records) text += record + "\n";
  // With one record, `lines` runs from 2 to 3999 and adds 3998 empty lines: 4000 in all.
  for (std::size_t lines = records.size() + 1; lines < 4000; ++lines) text += "\n";
  return text;
}

}  // namespace testing_support
