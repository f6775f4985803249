#include "cli/report.h"

#include <gtest/gtest.h>

namespace {

using cli::FormatSummary;
using cli::Language;

conversion::Summary Sample(conversion::SourceEncoding encoding) {
  conversion::Summary summary;
  summary.linesRead = 4000;
  summary.recordsKept = 7;
  summary.bindings = {{"\xCC\xD2\xD1", "540792152", 7}, {"Typo", "1", 0}};
  summary.encoding = encoding;
  return summary;
}

TEST(Report, summary_in_english) {
  EXPECT_EQ(FormatSummary(Sample(conversion::SourceEncoding::AsIs), Language::English),
            "Данные сохранены в указанный файл!\n"
            "Lines read: 4000\n"
            "Records kept: 7\n"
            "  МТС = 540792152: 7 kept\n"
            "  Typo = 1: 0 kept (no such operator in the registry: misspelt?)\n");
}

TEST(Report, summary_in_russian_with_the_encoding_found) {
  EXPECT_EQ(FormatSummary(Sample(conversion::SourceEncoding::Utf8WithBom), Language::Russian),
            "Данные сохранены в указанный файл!\n"
            "Прочитано строк: 4000\n"
            "Сохранено записей: 7\n"
            "Кодировка исходного файла: UTF-8 с меткой порядка байтов\n"
            "  МТС = 540792152: 7 сохранено\n"
            "  Typo = 1: 0 сохранено (такого оператора в реестре нет: опечатка?)\n");
}

TEST(Report, encoding_names) {
  const struct {
    conversion::SourceEncoding encoding;
    const char* english;
    const char* russian;
  } kCases[] = {
      {conversion::SourceEncoding::Windows1251, "Source encoding: Windows-1251\n",
       "Кодировка исходного файла: Windows-1251\n"},
      {conversion::SourceEncoding::Utf8, "Source encoding: UTF-8\n", "Кодировка исходного файла: UTF-8\n"},
      {conversion::SourceEncoding::Utf8WithBom, "Source encoding: UTF-8 with a byte-order mark\n",
       "Кодировка исходного файла: UTF-8 с меткой порядка байтов\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_NE(FormatSummary(Sample(c.encoding), Language::English).find(c.english), std::string::npos);
    EXPECT_NE(FormatSummary(Sample(c.encoding), Language::Russian).find(c.russian), std::string::npos);
  }
}

}  // namespace
