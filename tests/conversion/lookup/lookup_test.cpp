/*
 * Checks which range of a file holds each number, which provider ID it gets and why. Each test
 * puts a registry or a result file into a MemoryFileSystem, calls LookUpNumbers, and flattens the
 * lookup with Answers into one string per number, in the order asked. With a registry the ID comes
 * from the bindings; with a result file it comes from the line itself. Files that cannot be used
 * must raise a tools::Error with a set message.
 */
#include "conversion/lookup/lookup.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "text/cp1251.h"
#include "tools/error.h"

namespace {

using conversion::FoundRange;
using conversion::kNoNumber;
using conversion::LookUpNumbers;
using conversion::SourceFormat;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;
using testing_support::RegistryText;
using testing_support::TodayRegistryText;
using Why = FoundRange::Why;

// What the lookup says of each number: "range ID why" (names in UTF-8), or "none".
std::vector<std::string> Answers(const conversion::Lookup& lookup) {
  std::vector<std::string> answers;
  // rangeOf runs parallel to the numbers asked, so several numbers may point to one range.
  for (const std::uint32_t found : lookup.rangeOf) {
    if (found == 0) {
      answers.push_back("none");
      continue;
    }
    // The stored index is one above the position in ranges, which leaves 0 free to mean that no
    // range holds the number.
    const FoundRange& r = lookup.ranges[found - 1];
    // The reasons appear as numbers: 0 for a range kept by a binding, 1 for one no binding fits, 2
    // for an ИНН bound under another name, 3 for a line of a result file. A range without an ID
    // shows two spaces in a row.
    answers.push_back(conversion::FormatRange(r.range) + " " + text::Cp1251ToUtf8(r.providerId) + " " +
                      std::to_string(static_cast<int>(r.why)));
  }
  return answers;
}

TEST(Lookup, numbers_in_any_order_on_a_range_s_edges) {
  MemoryFileSystem fs;
  fs.pieceSize = 100;  // lines across pieces
  fs.Put("src.csv", RegistryText({
                        Cp1251("912;3400000;3599999;200000;ПАО \"МТС\";Оренбургская обл."),
                        "912;3600000;3600009;10;Other;Region",
                        "913;0;99;100;Later;Region",
                        "913;50;59;10;Overlapping;Region",  // what an earlier range holds stays its
                        "914;x;99;100;NoDigits;Region",
                    }));
  // Unsorted on purpose, with one number twice and kNoNumber among them; each keeps its place in
  // the answers. 9123399999 lies one below the first range and 9123600010 one above the second, so
  // both find nothing. 9130000055 fits two records and goes to the earlier, 0-99. The 914 record
  // has no numeric start and so holds no number.
  const std::vector<std::uint64_t> numbers = {9123599999, 9123400000, kNoNumber,  9123399999, 9123600010,
                                              9123600000, 9123400000, 9130000055, 9140000000};
  const conversion::Lookup lookup =
      LookUpNumbers(numbers, "src.csv", {Cp1251("пао \"мтс\"=540792152")}, SourceFormat::Auto, fs);
  EXPECT_FALSE(lookup.resultFile);
  EXPECT_EQ(Answers(lookup), (std::vector<std::string>{
                                 "912 3400000-3599999 540792152 0",
                                 "912 3400000-3599999 540792152 0",
                                 "none",
                                 "none",
                                 "none",
                                 "912 3600000-3600009  1",
                                 "912 3400000-3599999 540792152 0",
                                 "913 0000000-0000099  1",
                                 "none",
                             }));
  // An ASSERT, because the next line takes the first range by index.
  ASSERT_EQ(lookup.ranges.size(), 3u);  // only the ranges that hold a number
  const FoundRange& mts = lookup.ranges[0];
  // The name keeps the registry's spelling and bindingLine the user's, though the two differ in
  // case: matching ignores case, but neither text is rewritten.
  EXPECT_EQ(text::Cp1251ToUtf8(mts.operatorName), "ПАО \"МТС\"");
  EXPECT_EQ(text::Cp1251ToUtf8(mts.region), "Оренбургская обл.");
  EXPECT_EQ(text::Cp1251ToUtf8(mts.bindingLine), "пао \"мтс\"=540792152");
  EXPECT_EQ(mts.inn, "");
}

TEST(Lookup, bindings_by_name_and_by_taxpayer_number) {
  MemoryFileSystem fs;
  fs.Put("today.csv", TodayRegistryText({
                          "912;0000000;0099999;100000;ПАО \"МТС\";Край;Край;7740000076",
                          "913;0000000;0099999;100000;ПАО \"Мобильные ТелеСистемы\";Край;Край;7740000076",
                          "914;0000000;0099999;100000; ПАО \"МОБИЛЬНЫЕ ТЕЛЕСИСТЕМЫ\" ;Край;Край;7740000076",
                          "915;0000000;0099999;100000;ПАО \"МЕГАФОН\";Край\t;Край;7812014560",
                          "916;0000000;0099999;100000;ООО \"Т2 Мобайл\";Край;Край;7743895280",
                      }));
  // Nothing is asked of code 914: its record is there to offer a further spelling, upper case with
  // spaces around it, of the name bound below.
  const std::vector<std::uint64_t> numbers = {9120000001, 9130000001, 9150000001, 9160000001};

  // One spelling of the number bound by name: the records of the others are not kept, and
  // say under which name their number is bound. The first record bound names it.
  conversion::Lookup lookup =
      LookUpNumbers(numbers, "today.csv", {Cp1251("пао \"мобильные телесистемы\"=1"), Cp1251("ПАО \"МЕГАФОН\"=2")},
                    SourceFormat::Auto, fs);
  EXPECT_EQ(Answers(lookup), (std::vector<std::string>{"912 0000000-0099999  2", "913 0000000-0099999 1 0",
                                                       "915 0000000-0099999 2 0", "916 0000000-0099999  1"}));
  const FoundRange& mts = lookup.ranges[0];
  EXPECT_EQ(mts.inn, "7740000076");
  // The name comes from the 913 record as the registry writes it, not from the lower-case binding
  // nor from the later 914 record.
  EXPECT_EQ(text::Cp1251ToUtf8(mts.boundName), "ПАО \"Мобильные ТелеСистемы\"");
  EXPECT_EQ(text::Cp1251ToUtf8(mts.bindingLine), "пао \"мобильные телесистемы\"=1");
  // The registry has a tab after this region, which must be trimmed.
  EXPECT_EQ(text::Cp1251ToUtf8(lookup.ranges[2].region), "Край");

  // The number's binding keeps every spelling; where a name binding fits too, the later
  // line gives the ID.
  lookup = LookUpNumbers(numbers, "today.csv",
                         {Cp1251("ПАО \"МЕГАФОН\"=2"), Cp1251("ИНН 7740000076=3"), Cp1251("ИНН 7812014560=4")},
                         SourceFormat::Auto, fs);
  // Code 915 fits both ПАО "МЕГАФОН"=2 and ИНН 7812014560=4, and the later line makes it 4. Code
  // 912, refused above because its number was bound under another name, is now kept through the
  // ИНН itself.
  EXPECT_EQ(Answers(lookup), (std::vector<std::string>{"912 0000000-0099999 3 0", "913 0000000-0099999 3 0",
                                                       "915 0000000-0099999 4 0", "916 0000000-0099999  1"}));
  EXPECT_EQ(text::Cp1251ToUtf8(lookup.ranges[0].bindingLine), "ИНН 7740000076=3");
}

TEST(Lookup, a_second_reading_finds_afresh) {
  // UTF-8 until the last line, which holds a Windows-1251 byte: the file is read again.
  MemoryFileSystem fs;
  // The first record is in UTF-8 and the appended one in Windows-1251, so the first range has been
  // found by the time the bad byte turns up.
  fs.Put("src.csv", RegistryText({"912;0;99;100;Мега;x"}) + Cp1251("913;0;99;100;Мега;x") + "\r\n");
  const conversion::Lookup lookup = LookUpNumbers({9120000001, 9130000001}, "src.csv", {}, SourceFormat::Current, fs);
  EXPECT_EQ(fs.reads, 3u);  // the look at its first line, and the registry's two
  EXPECT_EQ(Answers(lookup), (std::vector<std::string>{"912 0000000-0000099  1", "913 0000000-0000099  1"}));
  // Two and not three: what the first reading found has to be dropped, or the 912 range would be
  // listed twice.
  EXPECT_EQ(lookup.ranges.size(), 2u);
}

TEST(Lookup, a_result_file_gives_each_line_s_own_id) {
  MemoryFileSystem fs;
  fs.pieceSize = 16;
  // The second line closes its sixth field with a semicolon of its own before ";7"; the ID is
  // still 7 and the region "Region".
  fs.Put("DEFCodes.set", Cp1251("912;3400000;3599999;200000;ПАО \"МТС\";Оренбургская обл.;540792152\r\n"
                                "913;0;99;100; Op ;Region ;;7\r\n"
                                "914;x;99;100;Op;Region;8\r\n"));
  const conversion::Lookup lookup = LookUpNumbers({9130000099, 9123456789, 9130000100}, "DEFCodes.set",
                                                  {Cp1251("ПАО \"МТС\"=1")}, SourceFormat::Auto, fs);
  EXPECT_TRUE(lookup.resultFile);
  // Telling the file for a result and searching it must happen in the same reading.
  EXPECT_EQ(fs.reads, 1u);
  EXPECT_EQ(Answers(lookup),
            (std::vector<std::string>{"913 0000000-0000099 7 3", "912 3400000-3599999 540792152 3", "none"}));
  // Reached through rangeOf, since the first number asked lies on the second line of the file.
  const FoundRange& line = lookup.ranges[lookup.rangeOf[0] - 1];
  // Lines are counted from 1, as in the messages about broken lines.
  EXPECT_EQ(line.line, 2u);
  EXPECT_EQ(line.operatorName, "Op");
  EXPECT_EQ(line.region, "Region");
  // A result line has no field for the ИНН, so it stays empty.
  EXPECT_EQ(line.inn, "");
}

TEST(Lookup, fails_as_a_conversion_does) {
  MemoryFileSystem fs;
  fs.Put("short.csv", RegistryText({}, 3999));
  // Refused as a source, although CompareWithOld accepts an empty old file as a result without
  // lines.
  fs.Put("empty.set", "");
  fs.Put("broken.set", "912;0;99;100;Op;Region;7\r\n912;0;99;100;Op;7\r\n");
  // A result's lines end in CR LF, as the comparison with an old result wants them: a copy
  // whose lines end in LF alone is no result file, and a last line must have its CR LF.
  fs.Put("lf.set", "912;0;99;100;Op;Region;7\n913;0;99;100;Op;Region;7\n");
  fs.Put("open.set", "912;0;99;100;Op;Region;7\r\n913;0;99;100;Op;Region;7");
  fs.Put("nul.set", "912;0;99;100;Op;Region;7\r\n913;0;99;100;Op;Region;7\0\r\n");
  fs.folders.insert("folder");
  const struct {
    std::string name;
    std::string message;
  } kCases[] = {
      {"absent.csv", "Файл не найден: absent.csv"},
      {"folder", "Файл не найден: folder"},
      {"short.csv", "В исходном файле слишком мало информации!"},
      {"empty.set", "В исходном файле слишком мало информации!"},
      {"broken.set", "В строке 2 результирующего файла нет записи из шести полей с \";\" и ИД поставщика"},
      {"lf.set", "В исходном файле слишком мало информации!"},
      {"open.set", "В строке 2 результирующего файла нет записи из шести полей с \";\" и ИД поставщика"},
      {"nul.set", "В строке 2 результирующего файла нет записи из шести полей с \";\" и ИД поставщика"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    try {
      // Auto leaves the kind of file to be found out from its content, so the same call can end in
      // a registry's message or a result file's.
      LookUpNumbers({9120000000}, c.name, {}, SourceFormat::Auto, fs);
      ADD_FAILURE() << "no error";
    } catch (const tools::Error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
