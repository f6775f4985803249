// A spreadsheet's re-saved copy of today's registry: how a copy is told, how its lines are
// written back, and that it converts as the publication it was made from.

#include "conversion/registry/resaved_copy.h"

#include <gtest/gtest.h>

#include "conversion/run.h"
#include "support/memory_file_system.h"
#include "support/reference_conversion.h"
#include "support/registry_text.h"
#include "support/spreadsheet_copy.h"

namespace {

using conversion::SourceFormat;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;

constexpr std::string_view kHeader =
    "\xEF\xBB\xBF"
    "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН";

TEST(ResavedCopy, a_spreadsheets_quoting_shows_a_copy) {
  const struct {
    std::string_view line;
    bool shows;
  } kCases[] = {
      {R"(900;0;61999;62000;"ООО ""Т2 Мобайл""";Край;Край;7743895280)", true},
      {R"(900;0;61999;62000;ООО;"Московская область; Москва";Край;7743895280)", true},
      {R"("""Рога"" ООО";x)", true},
      {R"(x;"a""b")", true},
      // The publications' names hold bare quotes; numbers without zeros alone show nothing.
      {R"(900;0000000;0061999;62000;ООО "Т2 Мобайл";Край;Край;7743895280)", false},
      {R"(900;0;61999;62000;"Рога" ООО;Край;Край;7743895280)", false},
      {R"(900;0;61999;62000;"Рога";Край;Край;7743895280)", false},
      {R"(900;0;9;10;"a""b" c;x)", false},
      {R"(900;0;9;10;"a;b)", false},
      {"", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(conversion::ShowsResave(c.line), c.shows) << c.line;
}

TEST(ResavedCopy, a_line_is_written_back_as_published) {
  const conversion::ResavedShape shape{8, 7};
  const struct {
    std::string_view line;
    std::string_view published;
    bool quoted;
    bool padded;
  } kCases[] = {
      {R"(900;0;61999;62000;"ООО ""Т2 Мобайл""";Край;Край;7743895280)",
       R"(900;0000000;0061999;62000;ООО "Т2 Мобайл";Край;Край;7743895280)", true, true},
      {R"(900;1000000;1999999;1;"""Рога"" ООО";"Московская область; Москва";Москва;274018377)",
       R"(900;1000000;1999999;1;"Рога" ООО;Московская область; Москва;Москва;0274018377)", true, true},
      // A stray ";" left unquoted: the number is the last field.
      {"900;1000000;1999999;1;x;Московская область; Москва;Москва;77000000012",
       "900;1000000;1999999;1;x;Московская область; Москва;Москва;077000000012", false, true},
      {"900;5;0000099;100;x;y;z;7743895280;", "900;0000005;0000099;100;x;y;z;7743895280;", false, true},
      // Zeros alone, a number of seven digits, other sizes and what is no number stay.
      {"900;0000000;1234567;100;x;y;z;12345678", "900;0000000;1234567;100;x;y;z;12345678", false, false},
      {"900;12345678; 12;100;x;y;z;1234567890123", "900;12345678; 12;100;x;y;z;1234567890123", false, false},
      // Quotes: an empty field, text behind the closing quote, a line that ends inside them.
      {R"("";"a"b;"c""d)", R"(;ab;c"d)", true, false},
      {"\"", "", true, false},
      {";", ";", false, false},
      {"", "", false, false},
  };
  for (const auto& c : kCases) {
    std::string out = "kept|";
    const conversion::Rewritten rewritten = conversion::RewriteResavedLine(c.line, shape, out);
    EXPECT_EQ(out, "kept|" + std::string(c.published)) << c.line;
    EXPECT_EQ(rewritten.quoted, c.quoted) << c.line;
    EXPECT_EQ(rewritten.padded, c.padded) << c.line;
  }
}

TEST(ResavedCopy, lines_keep_their_breaks_in_any_pieces) {
  // Runs of empty lines between records, breaks of every kind, and a NUL after which the
  // bytes go on as they are.
  using namespace std::string_literals;
  std::string start(kHeader);  // the header and 20 empty lines
  for (int i = 0; i < 20; ++i) start += "\r\n";
  const std::string copy = start + "\r\n\r\n\n900;5;99;100;\"a\"\"b\";x;y;274018377\r\r\n\n" +
                           "901;0;9;10;c;d;e;1\r\n\r\n" + "\r\n\0\r\n900;5;"s + "\r\n";
  const std::string published = start + "\r\n\r\n\n900;0000005;0000099;100;a\"b;x;y;0274018377\r\r\n\n" +
                                "901;0000000;0000009;10;c;d;e;1\r\n\r\n" + "\r\n\0\r\n900;5;"s + "\r\n";
  for (const std::size_t pieceSize : {1, 2, 3, 5, 64, 1 << 20}) {
    conversion::ResavedCopy resaved(conversion::ResavedCopy::Pieces::MayRewrite);
    std::string out;
    const conversion::ResavedCopy::Feed feed = [&](std::string_view text) {
      out.append(text);
      return true;
    };
    for (std::size_t at = 0; at < copy.size(); at += pieceSize)
      resaved.Pass(std::string_view(copy).substr(at, pieceSize), feed);
    resaved.Finish(feed);
    EXPECT_EQ(out, published) << "pieces of " << pieceSize;
    EXPECT_EQ(resaved.counts(), (conversion::ResavedCounts{1, 2})) << "pieces of " << pieceSize;
  }
}

// A publication of today's shape: names with bare quotes, one beginning with a quote, a
// region with a stray ";", a taxpayer number with a leading zero, ranges from zero up.
struct Publication {
  std::string text;
  conversion::ResavedCounts copyCounts;  // what a spreadsheet copy of it has rewritten
};

Publication MakePublication() {
  const struct {
    const char* name;
    const char* inn;
  } kOperators[] = {
      {"ООО \"Т2 Мобайл\"", "7743895280"},
      {"ПАО \"МЕГАФОН\"", "7812014560"},
      {"ПАО \"БАШИНФОРМСВЯЗЬ\"", "0274018377"},
      {"\"Рога и копыта\" ООО", "7700000001"},
      {"ИП Иванов", "770000000012"},
      {"Vainah Telecom", "2014000000"},
  };
  const char* const kRegions[] = {"Краснодарский край", "Московская область; Москва", "Респ. «Тыва» № 1"};
  Publication p{std::string(kHeader), {}};
  for (std::size_t i = 0; i < 4100; ++i) {
    const auto& op = kOperators[i % 6];
    const char* region = kRegions[i % 7 % 3];
    char range[64];
    std::snprintf(range, sizeof range, "%zu;%07zu;%07zu;10000;", 900 + i % 100, i / 100 * 200000,
                  i / 100 * 200000 + 9999);
    p.text += "\n" + std::string(range) + op.name + ";" + region + ";Территория;" + op.inn;
    p.copyCounts.quoted += std::string_view(op.name).find('"') != std::string_view::npos || i % 7 % 3 == 1;
    p.copyCounts.padded += i / 100 * 200000 < 1000000 || op.inn[0] == '0';
  }
  return p;
}

conversion::Conversion Convert(const std::string& text, SourceFormat format, std::size_t pieceSize = 4096) {
  MemoryFileSystem fs;
  fs.Put("src.csv", text);
  fs.pieceSize = pieceSize;
  std::vector<std::string> bindings;
  for (const char* b : {"ООО \"Т2 Мобайл\"=1", "\"Рога и копыта\" ООО=2", "ИНН 0274018377=3", "ИНН 7812014560=4",
                        "ип иванов=5", "Нет такого=6"}) {
    bindings.push_back(Cp1251(b));
  }
  return conversion::ConvertRegistry("src.csv", bindings, format, fs);
}

std::vector<std::string> Described(const conversion::Conversion& conversion) {
  std::vector<std::string> described;
  for (const conversion::Finding& f : conversion.summary.findings) described.push_back(conversion::DescribeFinding(f));
  return described;
}

TEST(ResavedCopy, a_copy_converts_to_the_publications_result) {
  const Publication publication = MakePublication();
  const std::string copy = testing_support::SpreadsheetCopy(publication.text);
  ASSERT_NE(copy.find(R"(;"ООО ""Т2 Мобайл""";"Московская область; Москва";)"), std::string::npos);
  ASSERT_NE(copy.find("\r\n900;0;9999;10000;"), std::string::npos);

  const conversion::Conversion original = Convert(publication.text, SourceFormat::Auto);
  EXPECT_EQ(original.summary.recordsKept, 3417u);  // all but those of Vainah Telecom
  EXPECT_EQ(Described(original), std::vector<std::string>{"Привязка «Нет такого=6» не нашла ни одной записи"});
  std::vector<std::string> noted = Described(original);
  noted.insert(noted.begin(), "Файл реестра пересохранён табличной программой (поля в кавычках в " +
                                  std::to_string(publication.copyCounts.quoted) +
                                  " записях, номера без ведущих нулей в " +
                                  std::to_string(publication.copyCounts.padded) +
                                  " записях): результат записан как из опубликованного файла");
  for (const SourceFormat format : {SourceFormat::Auto, SourceFormat::Current}) {
    for (const std::size_t pieceSize : {1, 7, 4096, 1 << 20}) {
      const conversion::Conversion resaved = Convert(copy, format, pieceSize);
      EXPECT_EQ(resaved.result, original.result) << "pieces of " << pieceSize;
      EXPECT_EQ(resaved.summary.linesRead, original.summary.linesRead);
      EXPECT_EQ(Described(resaved), noted) << "pieces of " << pieceSize;
    }
  }
}

TEST(ResavedCopy, other_files_are_read_as_now) {
  // Today's shape unquoted, names beginning with a bare quote, numbers without zeros.
  std::string today(kHeader);
  for (std::size_t i = 0; i < 4000; ++i) {
    today +=
        i % 2 ? "\n900;0;99;100;\"Рога\" ООО;Край;Край;7700000001" : "\n901;0;99;100;\"Рога\";Край;Край;7700000002";
  }
  // A legacy file with quoted fields, as a spreadsheet writes them.
  const std::string legacy = testing_support::RegistryText(
      {Cp1251(R"(900;0;99;100;"ООО ""Рога""";"Край; Москва")"), Cp1251(R"(901;0;99;100;"ООО ""Рога""";Край)")});
  const std::vector<std::string> bindings = {Cp1251(R"("Рога" ООО=1)"), Cp1251(R"("Рога"=2)"),
                                             Cp1251(R"("ООО ""Рога"""=3)")};
  for (const std::string& text : {today, legacy}) {
    const testing_support::ReferenceOutcome expected = testing_support::ReferenceConvertInItsShape(text, bindings);
    ASSERT_TRUE(expected.error.empty());
    for (const SourceFormat format : {SourceFormat::Auto, SourceFormat::Current, SourceFormat::Legacy}) {
      if (format == SourceFormat::Legacy && text == today) continue;
      MemoryFileSystem fs;
      fs.Put("src.csv", text);
      fs.pieceSize = 100;
      const conversion::Conversion conversion = conversion::ConvertRegistry("src.csv", bindings, format, fs);
      EXPECT_EQ(conversion.result, expected.result);
      EXPECT_EQ(conversion.summary.findings.size(), text == today ? 1u : 2u);  // the bindings that kept nothing
    }
  }
  EXPECT_EQ(testing_support::ReferenceConvertInItsShape(legacy, bindings).result,
            Cp1251(R"(901;0;99;100;"ООО ""Рога""";Край;3)"
                   "\r\n"));
}

}  // namespace
