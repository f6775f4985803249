#include "cli/lookup_report.h"

#include <cstdio>

#include "text/cp1251.h"
#include "text/filled.h"
#include "text/shown_character.h"

namespace cli {
namespace {

// Each text with "%x" where the value named x goes (text::Filled).
struct Words {
  const char* bound;          // "%b": the binding line
  const char* unbound;        // a record with a taxpayer number
  const char* unboundNoInn;   // one without
  const char* otherSpelling;  // "%n" the number, "%s" the name it is bound under, "%b" the binding line
  const char* resultLine;     // "%l": the line's number
  const char* notFound;
  const char* empty;
  const char* character;  // "%c": the character
  const char* notUtf8;    // "%x": the byte
  const char* plus;
  const char* digits;       // "%d": the count of digits
  const char* digitsAfter;  // "%d" the count, "%p" the prefix
  const char* notMobile;    // "%k": the code
};

constexpr Words kEnglish = {
    .bound = "kept by binding \"%b\"",
    .unbound = "not kept: no binding names the operator or its INN",
    .unboundNoInn = "not kept: no binding names the operator",
    .otherSpelling = "not kept: its INN %n is bound under the name %s by binding \"%b\"",
    .resultLine = "line %l of the result file",
    .notFound = "not in any range of the file",
    .empty = "refused: no digits",
    .character = "refused: %c is not a digit",
    .notUtf8 = "refused: the byte %x is not UTF-8",
    .plus = "refused: a + stands only first, as +7",
    .digits = "refused: %d digits; a number has 10, or 11 beginning with 7 or 8",
    .digitsAfter = "refused: %d digits after %p; 10 are needed",
    .notMobile = "not a mobile (DEF) number: code %k",
};

constexpr Words kRussian = {
    .bound = "сохраняет привязка «%b»",
    .unbound = "не сохраняется: ни одна привязка не называет оператора или его ИНН",
    .unboundNoInn = "не сохраняется: ни одна привязка не называет оператора",
    .otherSpelling = "не сохраняется: его ИНН %n привязан под именем %s привязкой «%b»",
    .resultLine = "строка %l результирующего файла",
    .notFound = "нет ни в одном диапазоне файла",
    .empty = "отклонён: нет цифр",
    .character = "отклонён: %c — не цифра",
    .notUtf8 = "отклонён: байт %x — не UTF-8",
    .plus = "отклонён: знак + ставится только в начале, как +7",
    .digits = "отклонён: цифр %d; в номере их 10 или 11, начиная с 7 или 8",
    .digitsAfter = "отклонён: цифр %d после %p, а нужно 10",
    .notMobile = "не мобильный номер (не DEF): код %k",
};

const Words& WordsOf(Language language) { return language == Language::Russian ? kRussian : kEnglish; }

std::string WhyRefused(const conversion::PhoneNumber& number, const Words& words) {
  using Refusal = conversion::PhoneNumber::Refusal;
  if (number.status == conversion::PhoneNumber::Status::NotMobile) {
    char code[8];
    std::snprintf(code, sizeof code, "%03u", number.Code());  // a code is three digits, 012 too
    return text::Filled(words.notMobile, {{'k', code}});
  }
  switch (number.refusal) {
    case Refusal::Empty: return words.empty;
    case Refusal::Character: return text::Filled(words.character, {{'c', text::ShownCharacter(number.character)}});
    case Refusal::NotUtf8: {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(number.character));
      return text::Filled(words.notUtf8, {{'x', byte}});
    }
    case Refusal::Plus: return words.plus;
    case Refusal::Digits:
      return number.prefix.empty()
                 ? text::Filled(words.digits, {{'d', std::to_string(number.digits)}})
                 : text::Filled(words.digitsAfter, {{'d', std::to_string(number.digits)}, {'p', number.prefix}});
    case Refusal::None: break;
  }
  return "";
}

std::string WhyFound(const conversion::FoundRange& range, const Words& words) {
  using Why = conversion::FoundRange::Why;
  switch (range.why) {
    case Why::Bound: return text::Filled(words.bound, {{'b', text::Cp1251ToUtf8(range.bindingLine)}});
    case Why::Unbound: return range.inn.empty() ? words.unboundNoInn : words.unbound;
    case Why::OtherSpelling:
      return text::Filled(
          words.otherSpelling,
          {{'n', range.inn}, {'s', text::Cp1251ToUtf8(range.boundName)}, {'b', text::Cp1251ToUtf8(range.bindingLine)}});
    case Why::ResultLine: return text::Filled(words.resultLine, {{'l', std::to_string(range.line)}});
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
