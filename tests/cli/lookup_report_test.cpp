/*
 * Checks the text printed for a looked-up number, in English and Russian. Range builds one found
 * range whose optional fields follow the reason given, and the first test varies it to see how the
 * columns and the closing reason change. The other tests pass written numbers through
 * ReadPhoneNumber and hand the result to RefusedColumns or AppendNumberLine. Columns are parted by
 * tabs and a row ends with a newline, so written text must not bring in either.
 */
#include "cli/lookup_report.h"

#include <gtest/gtest.h>

#include "support/registry_text.h"

namespace {

using cli::Language;
using conversion::FoundRange;
using conversion::PhoneNumber;
using testing_support::Cp1251;

// The fields must agree with the reason: only Bound carries a provider ID, while Bound and
// OtherSpelling both carry the binding line that decided the case.
FoundRange Range(FoundRange::Why why) {
  FoundRange range;
  // Both ends belong to the range. The report writes the shared code once: 9123400000 to
  // 9123599999 becomes "912 3400000-3599999".
  range.range = {9123400000, 9123599999};
  range.operatorName = Cp1251("ПАО \"МТС\"");
  range.inn = "7740000076";
  range.region = Cp1251("Оренбургская обл.");
  range.why = why;
  if (why == FoundRange::Why::Bound) range.providerId = "540792152";
  if (why != FoundRange::Why::Unbound) range.bindingLine = Cp1251("ПАО \"Мобильные ТелеСистемы\"=540792152");
  if (why == FoundRange::Why::OtherSpelling) range.boundName = Cp1251("ПАО \"Мобильные ТелеСистемы\"");
  return range;
}

TEST(LookupReport, found_columns_in_either_language) {
  using Why = FoundRange::Why;
  // Starts with a tab because the provider ID column comes before it; without an ID the row begins
  // with that tab and the later columns keep their places.
  const std::string front = "\t912 3400000-3599999\tПАО \"МТС\"\t7740000076\tОренбургская обл.\t";
  EXPECT_EQ(cli::FoundColumns(Range(Why::Bound), Language::English),
            "540792152" + front + "kept by binding \"ПАО \"Мобильные ТелеСистемы\"=540792152\"\n");
  EXPECT_EQ(cli::FoundColumns(Range(Why::Bound), Language::Russian),
            "540792152" + front + "сохраняет привязка «ПАО \"Мобильные ТелеСистемы\"=540792152»\n");
  EXPECT_EQ(cli::FoundColumns(Range(Why::Unbound), Language::English),
            front + "not kept: no binding names the operator or its INN\n");
  EXPECT_EQ(cli::FoundColumns(Range(Why::Unbound), Language::Russian),
            front + "не сохраняется: ни одна привязка не называет оператора или его ИНН\n");
  // The ID column stays empty although the binding line quotes 540792152: that binding does not
  // keep this range.
  EXPECT_EQ(cli::FoundColumns(Range(Why::OtherSpelling), Language::English),
            front +
                "not kept: its INN 7740000076 is bound under the name ПАО \"Мобильные ТелеСистемы\" by binding "
                "\"ПАО \"Мобильные ТелеСистемы\"=540792152\"\n");
  EXPECT_EQ(cli::FoundColumns(Range(Why::OtherSpelling), Language::Russian),
            front +
                "не сохраняется: его ИНН 7740000076 привязан под именем ПАО \"Мобильные ТелеСистемы\" привязкой "
                "«ПАО \"Мобильные ТелеСистемы\"=540792152»\n");

  // A legacy registry has no taxpayer numbers; a result file's line gives the ID.
  FoundRange legacy = Range(Why::Unbound);
  // Without the number its column is still there but empty, hence two tabs in a row, and the
  // reason no longer mentions the INN.
  legacy.inn.clear();
  EXPECT_EQ(cli::FoundColumns(legacy, Language::English),
            "\t912 3400000-3599999\tПАО \"МТС\"\t\tОренбургская обл.\tnot kept: no binding names the operator\n");
  FoundRange line = legacy;
  line.why = Why::ResultLine;
  line.providerId = "7";
  line.line = 12;
  EXPECT_EQ(cli::FoundColumns(line, Language::Russian),
            "7\t912 3400000-3599999\tПАО \"МТС\"\t\tОренбургская обл.\tстрока 12 результирующего файла\n");
  // Five tabs stand for five empty columns, so the reason lands in the sixth, as it does for a
  // found range.
  EXPECT_EQ(cli::NotFoundColumns(Language::English), "\t\t\t\t\tnot in any range of the file\n");
}

TEST(LookupReport, why_a_number_is_refused) {
  // A leading 8 counts as a digit, so "89123456" has 8, while "007 912" is counted after its
  // prefix and has 3.
  const struct {
    std::string_view written;
    const char* english;
    const char* russian;
  } kCases[] = {
      {"+7 495 123-45-67", "not a mobile (DEF) number: code 495", "не мобильный номер (не DEF): код 495"},
      {"+7 0123456789", "not a mobile (DEF) number: code 012", "не мобильный номер (не DEF): код 012"},
      {"", "refused: no digits", "отклонён: нет цифр"},
      {"912345678x", "refused: «x» is not a digit", "отклонён: «x» — не цифра"},
      {"912\x01", "refused: U+0001 is not a digit", "отклонён: U+0001 — не цифра"},
      // A character that turns or hides the line is named by its number, never written.
      {"912\u202E45", "refused: U+202E is not a digit", "отклонён: U+202E — не цифра"},
      {"912\u200B45", "refused: U+200B is not a digit", "отклонён: U+200B — не цифра"},
      {"912\xA0", "refused: the byte 0xA0 is not UTF-8", "отклонён: байт 0xA0 — не UTF-8"},
      {"+1 212", "refused: a + stands only first, as +7", "отклонён: знак + ставится только в начале, как +7"},
      {"89123456", "refused: 8 digits; a number has 10, or 11 beginning with 7 or 8",
       "отклонён: цифр 8; в номере их 10 или 11, начиная с 7 или 8"},
      {"007 912", "refused: 3 digits after 007; 10 are needed", "отклонён: цифр 3 после 007, а нужно 10"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.written);
    const PhoneNumber number = conversion::ReadPhoneNumber(c.written);
    EXPECT_EQ(cli::RefusedColumns(number, Language::English), "\t\t\t\t\t" + std::string(c.english) + "\n");
    EXPECT_EQ(cli::RefusedColumns(number, Language::Russian), "\t\t\t\t\t" + std::string(c.russian) + "\n");
  }
}

TEST(LookupReport, number_line) {
  std::string out = "before\n";
  // Tabs inside the written number become spaces, since each would otherwise start a new column;
  // the outer spaces stay.
  cli::AppendNumberLine(out, "\t+7 912\t3456789 ", conversion::ReadPhoneNumber("+7 912 3456789"), "columns\n");
  // Code 495 is refused as not mobile, yet its digits are complete, so the normalized number is
  // still printed.
  cli::AppendNumberLine(out, "+7 495 1234567", conversion::ReadPhoneNumber("+7 495 1234567"), "x\n");
  // Line breaks become spaces to keep one row per number. Nothing here reads as a number, so the
  // second column is empty.
  cli::AppendNumberLine(out, "a\nb\r", conversion::ReadPhoneNumber("a\nb\r"), "y\n");
  EXPECT_EQ(out,
            "before\n"
            " +7 912 3456789 \t+79123456789\tcolumns\n"
            "+7 495 1234567\t+74951234567\tx\n"
            "a b \t\ty\n");
}

}  // namespace
