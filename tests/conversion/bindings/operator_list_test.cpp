/*
 * Runs ListOperators over registries held in a MemoryFileSystem and checks how records are grouped
 * into operators, how a change of encoding restarts the count, and which errors come out. The
 * sources are padded to about four thousand lines, since a source with too few is refused. Shown
 * turns a list into UTF-8 text, so that a test compares entries, spellings, counts and their order
 * in one step.
 */
#include "conversion/bindings/operator_list.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "text/cp1251.h"
#include "tools/error.h"

namespace {

using conversion::ListOperators;
using conversion::SourceFormat;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;
using testing_support::RegistryText;

// An entry as text: "records name" and, for each spelling, "records name".
std::vector<std::string> Shown(const conversion::OperatorList& list) {
  std::vector<std::string> shown;
  for (const conversion::OperatorEntry& entry : list.entries) {
    // An entry of one record with an empty name comes out as "1: 1 ;", with nothing between the
    // blank and the semicolon.
    std::string line = std::to_string(entry.records) + ":";
    for (const conversion::Spelling& s : entry.spellings) {
      line += " " + std::to_string(s.records) + " " + text::Cp1251ToUtf8(s.name) + ";";
    }
    shown.push_back(line);
  }
  return shown;
}

TEST(OperatorList, letter_cases_of_a_name_are_one_entry) {
  // UTF-8, eight fields: the names come out as the rules read them, trimmed and converted.
  std::string source =
      "\xEF\xBB\xBF"
      "ABC/ DEF;From;To;Capacity;Operator;Region;Territory;INN\n";
  for (const char* record : {
           "1;0;9;10;ООО \"Т2 Мобайл\";x;y;1", "2;0;9;10;Beta;x;y;2", "3;0;9;10; ООО \"Т2 МОБАЙЛ\"\t;x;y;1",
           "4;0;9;10;ООО \"Т2 Мобайл\";x;y;1", "5;0;9;10;ПАО \"МегаФон\";x;y;3", "6;0;9;10;BETA;x;y;2",
           "7;0;9;10;ПАО \"МЕГАФОН\";x;y;3", "8;0;9;10;ООО \"т2 мобайл\";x;y;1", "9;0;9;10;;x;y;4",
           "5;0;9;10;Seven;x",  // six fields: counted too
           "1;2;3;4;5",         // five fields: no record
       }) {
    source += record + std::string("\n");
  }
  // Blank lines add to the lines read but give no entry: the header, 11 lines above and 3989
  // blanks make the 4001 expected below.
  for (int i = 0; i < 3989; ++i) source += "\n";
  MemoryFileSystem fs;
  fs.Put("src.csv", source);
  const conversion::OperatorList list = ListOperators("src.csv", SourceFormat::Current, fs);
  // Larger counts come first, among entries and among spellings. Beta stands before BETA at one
  // record each, as in the source, though byte order would put BETA first.
  EXPECT_EQ(Shown(list), (std::vector<std::string>{
                             "4: 2 ООО \"Т2 Мобайл\"; 1 ООО \"Т2 МОБАЙЛ\"; 1 ООО \"т2 мобайл\";",
                             "2: 1 Beta; 1 BETA;",
                             "2: 1 ПАО \"МегаФон\"; 1 ПАО \"МЕГАФОН\";",
                             "1: 1 ;",
                             "1: 1 Seven;",
                         }));
  EXPECT_EQ(list.read.linesRead, 4001u);
  EXPECT_EQ(list.read.encoding, conversion::SourceEncoding::Utf8WithBom);

  // The legacy format takes the eight-field lines for no records.
  EXPECT_EQ(Shown(ListOperators("src.csv", SourceFormat::Legacy, fs)), (std::vector<std::string>{"1: 1 Seven;"}));
}

TEST(OperatorList, a_second_reading_counts_afresh) {
  // UTF-8 until the last line, which holds a Windows-1251 byte: the file is read again.
  MemoryFileSystem fs;
  fs.Put("src.csv", RegistryText({"1;0;9;10;Мега;x", "2;0;9;10;Мега;x"}) + Cp1251("3;0;9;10;Мега;x") + "\r\n");
  const conversion::OperatorList list = ListOperators("src.csv", SourceFormat::Current, fs);
  // The second read starts from empty counts. Names kept from the first, where the UTF-8 Мега was
  // converted, would join the last line's Мега and make it 3 records.
  EXPECT_EQ(fs.reads, 2u);
  EXPECT_EQ(list.read.encoding, conversion::SourceEncoding::Windows1251);
  ASSERT_EQ(list.entries.size(), 3u);
  // 3997, 2 and 1 add up to 4000 records, each counted once despite two reads.
  EXPECT_EQ(list.entries[0].records, 3997u);  // the filler
  EXPECT_EQ(list.entries[1].records, 2u);     // Мега in UTF-8 bytes, read as Windows-1251
  EXPECT_EQ(list.entries[2].spellings[0].name, Cp1251("Мега"));
}

TEST(OperatorList, fails_as_a_conversion_does) {
  const std::string good = RegistryText({"1;0;9;10;Mega;x"});
  const struct {
    const char* name;
    std::string source;  // none: no such file
    std::string message;
  } kCases[] = {
      {"missing source", "", "Файл не найден: src.csv"},
      {"too few lines", good.substr(0, 3000), "В исходном файле слишком мало информации!"},
      {"no header", "ABC/ def\r\n" + good.substr(good.find('\n') + 1),
       "Исходный файл не содержит необходимый заголовок!"},
  };
  for (const auto& c : kCases) {
    MemoryFileSystem fs;
    if (!c.source.empty()) fs.Put("src.csv", c.source);
    for (SourceFormat format : {SourceFormat::Legacy, SourceFormat::Current}) {
      try {
        ListOperators("src.csv", format, fs);
        // Reached when ListOperators returns normally. The failure is recorded and the loop goes
        // on to the next format.
        ADD_FAILURE() << c.name << ": no error";
      } catch (const tools::Error& e) {
        EXPECT_EQ(e.what(), c.message) << c.name;
      }
    }
  }
}

}  // namespace
