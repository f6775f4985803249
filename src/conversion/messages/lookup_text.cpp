/*
 * Turns looked-up numbers into messages. The short reasons, why a range was found and why a number
 * was refused, come in English or Russian from one table per language. DescribeAnswers builds the
 * window's whole reply in Russian: a block per number, which for a mobile one gives its registry
 * range, the binding's verdict and the result file's line, and then a warning if the two sides
 * disagree on the provider ID. Registry and binding texts are converted from Windows-1251 on the
 * way.
 */
#include "conversion/messages/lookup_text.h"

#include <cstdio>

#include "text/cp1251.h"
#include "text/filled.h"
#include "text/shown_character.h"

namespace conversion {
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

// Any language other than Russian gets the English words.
const Words& WordsOf(text::Language language) { return language == text::Language::Russian ? kRussian : kEnglish; }

std::string WhyRefusedIn(const PhoneNumber& number, const Words& words) {
  using Refusal = PhoneNumber::Refusal;
  // This comes before the switch because a number that is not mobile was read without a refusal:
  // its refusal is None, and the switch would give an empty text.
  if (number.status == PhoneNumber::Status::NotMobile) {
    char code[8];
    std::snprintf(code, sizeof code, "%03u", number.Code());  // a code is three digits, 012 too
    return text::Filled(words.notMobile, {{'k', code}});
  }
  switch (number.refusal) {
    case Refusal::Empty: return words.empty;
    case Refusal::Character: return text::Filled(words.character, {{'c', text::ShownCharacter(number.character)}});
    case Refusal::NotUtf8: {
      char byte[8];
      // The character field holds a single byte for this refusal, so the text is four characters,
      // such as "0xE9", and fits the buffer.
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(number.character));
      return text::Filled(words.notUtf8, {{'x', byte}});
    }
    case Refusal::Plus: return words.plus;
    case Refusal::Digits:
      // "+7 912 345" leaves 6 digits after "+7", so the prefix is named and 10 are asked for. An
      // empty prefix means that nothing was skipped and the count covers all the digits written.
      return number.prefix.empty()
                 ? text::Filled(words.digits, {{'d', std::to_string(number.digits)}})
                 : text::Filled(words.digitsAfter, {{'d', std::to_string(number.digits)}, {'p', number.prefix}});
    case Refusal::None: break;
  }
  // Reached by a mobile number, which has nothing to explain.
  return "";
}

std::string WhyFoundIn(const FoundRange& range, const Words& words) {
  using Why = FoundRange::Why;
  switch (range.why) {
    case Why::Bound: return text::Filled(words.bound, {{'b', text::Cp1251ToUtf8(range.bindingLine)}});
    // The INN is mentioned only when the record has one that a binding could have named.
    case Why::Unbound: return range.inn.empty() ? words.unboundNoInn : words.unbound;
    case Why::OtherSpelling:
      // The bound name and the binding line are converted from Windows-1251; the INN goes in
      // unchanged.
      return text::Filled(
          words.otherSpelling,
          {{'n', range.inn}, {'s', text::Cp1251ToUtf8(range.boundName)}, {'b', text::Cp1251ToUtf8(range.bindingLine)}});
    case Why::ResultLine: return text::Filled(words.resultLine, {{'l', std::to_string(range.line)}});
  }
  return "";
}

// The window's answer: the heads of its lines, and the line of a result file that is not
// what the bindings give ("%b"), by what each side gives; "%f": the file's ID.
constexpr char kRegistryHead[] = "реестр: ";
constexpr char kBindingsHead[] = "привязки: ";
constexpr char kResultHead[] = "файл-результат: ";
constexpr char kId[] = "ID %i, ";
constexpr char kInn[] = ", ИНН %n";
constexpr char kFileLine[] = "ID %i, строка %l";
constexpr char kOtherId[] = "не совпадает с привязками: ВЫПОЛНИТЬ запишет ID %b вместо ID %f";
constexpr char kNotWritten[] = "не совпадает с привязками: ВЫПОЛНИТЬ не запишет номер, а в файле у него ID %f";
constexpr char kNotInResult[] = "не совпадает с привязками: ВЫПОЛНИТЬ запишет ID %b, а в файле номера нет";

// The lines of a mobile number, after its first.
std::string DescribeMobile(const LookupAnswers& answers, std::size_t number) {
  const text::Language russian = text::Language::Russian;
  std::string out = kRegistryHead;
  // An entry is 1 + the index of the range, with 0 for none, hence the subtraction below. The
  // number's position in the answers is also its position in this table.
  const std::uint32_t inRegistry = answers.registry.rangeOf[number];
  // Stays empty both when the registry lacks the number and when no provider ID is bound to its
  // range. The comparison at the end treats the two alike.
  std::string boundId;
  if (inRegistry == 0) {
    out += NotInFile(russian) + "\n";
  } else {
    const FoundRange& range = answers.registry.ranges[inRegistry - 1];
    out += FormatRange(range.range) + ", " + text::Cp1251ToUtf8(range.operatorName);
    if (!range.inn.empty()) out += text::Filled(kInn, {{'n', range.inn}});
    if (!range.region.empty()) out += ", " + text::Cp1251ToUtf8(range.region);
    boundId = text::Cp1251ToUtf8(range.providerId);
    // The ID is left out when there is none, and the line then holds just the reason.
    out += "\n" + std::string(kBindingsHead) + (boundId.empty() ? "" : text::Filled(kId, {{'i', boundId}})) +
           WhyFound(range, russian) + "\n";
  }
  // Only a result file that was read goes on to the comparison. In the other two states
  // answers.result is still as it was created, with an empty rangeOf, so indexing it would run
  // past its end.
  switch (answers.resultFile) {
    case LookupAnswers::Result::Absent: return out;
    case LookupAnswers::Result::Failed: return out + kResultHead + answers.resultError + "\n";
    case LookupAnswers::Result::Read: break;
  }
  const std::uint32_t inResult = answers.result.rangeOf[number];
  std::string fileId;
  out += kResultHead;
  if (inResult == 0) {
    out += NotInFile(russian) + "\n";
  } else {
    const FoundRange& line = answers.result.ranges[inResult - 1];
    fileId = text::Cp1251ToUtf8(line.providerId);
    out += text::Filled(kFileLine, {{'i', fileId}, {'l', std::to_string(line.line)}}) + "\n";
  }
  // Equal also covers two empty IDs: a number that neither side gives an ID draws no warning. Past
  // this line at most one of the two is empty, which the next tests rely on.
  if (boundId == fileId) return out;
  if (fileId.empty()) return out + text::Filled(kNotInResult, {{'b', boundId}}) + "\n";
  if (boundId.empty()) return out + text::Filled(kNotWritten, {{'f', fileId}}) + "\n";
  // Both sides give an ID and they differ: with 12 from the bindings and 34 in the file, the line
  // says that 12 will be written instead of 34.
  return out + text::Filled(kOtherId, {{'b', boundId}, {'f', fileId}}) + "\n";
}

}  // namespace

std::string WhyFound(const FoundRange& range, text::Language language) { return WhyFoundIn(range, WordsOf(language)); }

std::string WhyRefused(const PhoneNumber& number, text::Language language) {
  return WhyRefusedIn(number, WordsOf(language));
}

std::string NotInFile(text::Language language) { return WordsOf(language).notFound; }

std::string DescribeAnswers(const LookupAnswers& answers) {
  std::string out;
  for (std::size_t i = 0; i < answers.numbers.size(); ++i) {
    // Each block already ends its last line, so this adds an empty line between blocks and none
    // before the first.
    if (i > 0) out += "\n";
    const PhoneNumber& number = answers.numbers[i];
    if (number.status == PhoneNumber::Status::Refused) {
      // A refused number has no national digits and would print as +70000000000, so it is shown as
      // written. The text is a view into the field given to AnswerNumbers, which must still exist
      // here.
      out += std::string(answers.written[i]) + "\n" + WhyRefused(number, text::Language::Russian) + "\n";
      continue;
    }
    out += InternationalForm(number.national) + "\n";
    // A number of another code was not looked up, since a placeholder took its place in the
    // lookup, so it gets only the line that names its code.
    out += number.status == PhoneNumber::Status::Mobile ? DescribeMobile(answers, i)
                                                        : WhyRefused(number, text::Language::Russian) + "\n";
  }
  return out;
}

}  // namespace conversion
