#include "cli/lookup_report.h"

#include "conversion/messages/lookup_text.h"
#include "text/cp1251.h"

namespace cli {

std::string FoundColumns(const conversion::FoundRange& range, Language language) {
  return text::Cp1251ToUtf8(range.providerId) + "\t" + conversion::FormatRange(range.range) + "\t" +
         text::Cp1251ToUtf8(range.operatorName) + "\t" + range.inn + "\t" + text::Cp1251ToUtf8(range.region) + "\t" +
         conversion::WhyFound(range, language) + "\n";
}

std::string NotFoundColumns(Language language) { return "\t\t\t\t\t" + conversion::NotInFile(language) + "\n"; }

std::string RefusedColumns(const conversion::PhoneNumber& number, Language language) {
  return "\t\t\t\t\t" + conversion::WhyRefused(number, language) + "\n";
}

void AppendNumberLine(std::string& out, std::string_view given, const conversion::PhoneNumber& number,
                      std::string_view columns) {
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
