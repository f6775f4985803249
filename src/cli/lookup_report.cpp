/*
 * Formats the tab-separated lines that --lookup prints. RunLookup makes the columns of each found
 * range once, with FoundColumns, and AppendNumberLine then joins them to each number in that
 * range. The three column functions must yield the same six columns, since AppendNumberLine itself
 * adds just the first two.
 */
#include "cli/lookup_report.h"

#include "conversion/messages/lookup_text.h"
#include "text/cp1251.h"
#include "text/filled.h"

namespace cli {
namespace {

// A result file's line passed over, "%l" its number (text::Filled).
constexpr const char* kSkippedEnglish =
    "defconv: line %l of the result file is passed over: its code, From and To are no range (digits, From and To "
    "of at most seven, From not above To)\n";
constexpr const char* kSkippedRussian =
    "defconv: строка %l результирующего файла пропущена: её код, От и До не задают диапазона (цифры, От и До не "
    "длиннее семи, От не больше До)\n";

}  // namespace

std::string SkippedLine(std::size_t line, Language language) {
  return text::Filled(language == Language::Russian ? kSkippedRussian : kSkippedEnglish, {{'l', std::to_string(line)}});
}

std::string FoundColumns(const conversion::FoundRange& range, Language language) {
  // The ID, operator and region are converted from Windows-1251; the other columns are appended as
  // they come.
  return text::Cp1251ToUtf8(range.providerId) + "\t" + conversion::FormatRange(range.range) + "\t" +
         text::Cp1251ToUtf8(range.operatorName) + "\t" + range.inn + "\t" + text::Cp1251ToUtf8(range.region) + "\t" +
         conversion::WhyFound(range, language) + "\n";
}

// Five tabs stand for the empty ID, range, operator, ИНН and region, so the reason stays in the
// sixth column.
std::string NotFoundColumns(Language language) { return "\t\t\t\t\t" + conversion::NotInFile(language) + "\n"; }

std::string RefusedColumns(const conversion::PhoneNumber& number, Language language) {
  return "\t\t\t\t\t" + conversion::WhyRefused(number, language) + "\n";
}

void AppendNumberLine(std::string& out, std::string_view given, const conversion::PhoneNumber& number,
                      std::string_view columns) {
  // Earlier lines are already in the string, so cleaning starts here and spares their tabs and
  // breaks.
  const std::size_t start = out.size();
  out += given;
  for (std::size_t i = start; i < out.size(); ++i) {
    if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
  out += '\t';
  if (number.status != conversion::PhoneNumber::Status::Refused) out += conversion::InternationalForm(number.national);
  out += '\t';
  out += columns;
}

}  // namespace cli
