#include "cli/lookup_report.h"

#include <cstdio>

#include "text/cp1251.h"
#include "text/shown_character.h"

namespace cli {
namespace {

// Each text with "%" where a value goes, the values in the order named.
struct Words {
  const char* bound;          // the binding line
  const char* unbound;        // a record with a taxpayer number
  const char* unboundNoInn;   // one without
  const char* otherSpelling;  // the number, the name it is bound under, the binding line
  const char* resultLine;     // the line's number
  const char* notFound;
  const char* empty;
  const char* character;  // the character
  const char* notUtf8;    // the byte
  const char* plus;
  const char* digits;       // the count of digits
  const char* digitsAfter;  // the count, the prefix
  const char* notMobile;    // the code
};

constexpr Words kEnglish = {
    "kept by binding \"%\"",
    "not kept: no binding names the operator or its INN",
    "not kept: no binding names the operator",
    "not kept: its INN % is bound under the name % by binding \"%\"",
    "line % of the result file",
    "not in any range of the file",
    "refused: no digits",
    "refused: % is not a digit",
    "refused: the byte % is not UTF-8",
    "refused: a + stands only first, as +7",
    "refused: % digits; a number has 10, or 11 beginning with 7 or 8",
    "refused: % digits after %; 10 are needed",
    "not a mobile (DEF) number: code %",
};

constexpr Words kRussian = {
    "сохраняет привязка \"%\"",
    "не сохраняется: ни одна привязка не называет оператора или его ИНН",
    "не сохраняется: ни одна привязка не называет оператора",
    "не сохраняется: его ИНН % привязан под именем % привязкой \"%\"",
    "строка % результирующего файла",
    "нет ни в одном диапазоне файла",
    "отклонён: нет цифр",
    "отклонён: % — не цифра",
    "отклонён: байт % — не UTF-8",
    "отклонён: знак + ставится только в начале, как +7",
    "отклонён: цифр %; в номере их 10 или 11, начиная с 7 или 8",
    "отклонён: цифр % после %, а нужно 10",
    "не мобильный номер (не DEF): код %",
};

const Words& WordsOf(Language language) { return language == Language::Russian ? kRussian : kEnglish; }

// The phrase with each "%" replaced by the next value.
std::string Filled(std::string_view phrase, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (const char c : phrase) {
    if (c == '%' && value != values.end()) {
      out += *value++;
    } else {
      out += c;
    }
  }
  return out;
}

std::string WhyRefused(const conversion::PhoneNumber& number, const Words& words) {
  using Refusal = conversion::PhoneNumber::Refusal;
  if (number.status == conversion::PhoneNumber::Status::NotMobile) {
    return Filled(words.notMobile, {std::to_string(number.Code())});
  }
  switch (number.refusal) {
    case Refusal::Empty: return words.empty;
    case Refusal::Character: return Filled(words.character, {text::ShownCharacter(number.character)});
    case Refusal::NotUtf8: {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(number.character));
      return Filled(words.notUtf8, {byte});
    }
    case Refusal::Plus: return words.plus;
    case Refusal::Digits:
      return number.prefix.empty() ? Filled(words.digits, {std::to_string(number.digits)})
                                   : Filled(words.digitsAfter, {std::to_string(number.digits), number.prefix});
    case Refusal::None: break;
  }
  return "";
}

std::string WhyFound(const conversion::FoundRange& range, const Words& words) {
  using Why = conversion::FoundRange::Why;
  switch (range.why) {
    case Why::Bound: return Filled(words.bound, {text::Cp1251ToUtf8(range.bindingLine)});
    case Why::Unbound: return range.inn.empty() ? words.unboundNoInn : words.unbound;
    case Why::OtherSpelling:
      return Filled(words.otherSpelling,
                    {range.inn, text::Cp1251ToUtf8(range.boundName), text::Cp1251ToUtf8(range.bindingLine)});
    case Why::ResultLine: return Filled(words.resultLine, {std::to_string(range.line)});
  }
  return "";
}

}  // namespace

std::string FoundColumns(const conversion::FoundRange& range, Language language) {
  return text::Cp1251ToUtf8(range.providerId) + "\t" + conversion::FormatRange(range.range) + "\t" +
         text::Cp1251ToUtf8(range.operatorName) + "\t" + range.inn + "\t" + text::Cp1251ToUtf8(range.region) + "\t" +
         WhyFound(range, WordsOf(language)) + "\n";
}

std::string NotFoundColumns(Language language) { return "\t\t\t\t\t" + std::string(WordsOf(language).notFound) + "\n"; }

std::string RefusedColumns(const conversion::PhoneNumber& number, Language language) {
  return "\t\t\t\t\t" + WhyRefused(number, WordsOf(language)) + "\n";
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
