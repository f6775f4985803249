// Reading the registry in the current format: each publication's shape, identity with the
// legacy reading on a legacy file, the encoding decision and the lines that cannot be read.

#include "conversion/registry/current_format.h"

#include <gtest/gtest.h>

#include "conversion/run.h"
#include "support/memory_file_system.h"
#include "support/reference_conversion.h"
#include "support/registry_text.h"
#include "tools/error.h"

namespace {

using conversion::SourceEncoding;
using conversion::SourceFormat;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;

// How a year's registry was published.
struct Publication {
  // Printed when a check on this publication fails, so the message says which form of the file was
  // being read.
  const char* name;
  bool eightFields;
  bool utf8;
  bool byteOrderMark;
  // Joins lines and does not end them: Write puts it before each line but the first, tail lines
  // included.
  std::string_view lineBreak;
  bool finalBreak;
  SourceEncoding encoding;  // what the reading finds
};

// Its records carry two more fields than the result may hold, so a test on it also shows that the
// reading cuts each line after the sixth.
const Publication kToday = {"today's: eight fields, UTF-8 with a byte-order mark, LF, no final break",
                            true,
                            true,
                            true,
                            "\n",
                            false,
                            SourceEncoding::Utf8WithBom};
const Publication kBetween = {"six fields, UTF-8, CR LF", false, true, false, "\r\n", true, SourceEncoding::Utf8};
const Publication kLegacy = {
    "legacy: six fields, Windows-1251, CR LF", false, false, false, "\r\n", true, SourceEncoding::Windows1251};
// One test takes the third entry by its index, because it needs six fields and a byte-order mark
// together. Keep the order, or change that test with it.
const Publication kPublications[] = {
    kToday,
    kBetween,
    {"six fields, UTF-8 with a byte-order mark, CR", false, true, true, "\r", true, SourceEncoding::Utf8WithBom},
    kLegacy,
    {"eight fields, Windows-1251, LF", true, false, false, "\n", false, SourceEncoding::Windows1251},
};

// A registry of 4000 lines and the tail's, as the publication has it: the header, the given
// six-field records (UTF-8), filler records, then the tail's lines. Eight-field publications
// add the territory and the taxpayer number to each line.
std::string Write(const Publication& p, const std::vector<std::string>& records,
                  const std::vector<std::string>& tail = {}) {
  std::vector<std::string> lines = {"АВС/ DEF;От;До;Емкость;Оператор;Регион"};
  if (p.eightFields) lines[0] += ";Территория ГАР;ИНН";
  for (const std::string& record : records) lines.push_back(record + (p.eightFields ? ";Край;7707049388" : ""));
  while (lines.size() < 4000) {
    lines.push_back("999;0000000;0000099;100;ООО \"Заполнитель\";Регион" +
                    std::string(p.eightFields ? ";Регион;7700000000" : ""));
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are composed in UTF-8 and turned into Windows-1251 only here, which lets one set of
    // records serve both encodings.
    text += (i ? std::string(p.lineBreak) : "") + (p.utf8 ? lines[i] : Cp1251(lines[i]));
  }
  // Tail lines go in byte for byte, neither converted nor widened to eight fields. A test can thus
  // put a single Windows-1251 line behind UTF-8 text.
  for (const std::string& line : tail) text += std::string(p.lineBreak) + line;
  if (p.finalBreak) text += p.lineBreak;
  return (p.byteOrderMark ? "\xEF\xBB\xBF" : "") + text;
}

// Operator name, "=", then the code added to its records. The names are written in another letter
// case than in kRecords, so a match also shows that case is ignored, for Cyrillic and Latin
// letters alike.
const std::vector<std::string> kBindings = {Cp1251("ПАО \"МЕГАФОН\"=453315258"), "vainah telecom=7"};

// 901 has no binding and must drop out. 902 has spaces around its name, which matching ignores but
// the result keeps. 903 has a tab within a number, which the result loses: "00\t00000" becomes
// "0000000".
const std::vector<std::string> kRecords = {
    "900;0000000;0061999;62000;ПАО \"МегаФон\";Краснодарский край",
    "901;0000000;0099999;100000;ООО \"Т2 Мобайл\";г. Москва",
    "902;0000000;0009999;10000;  ПАО \"МЕГАФОН\" ;Респ. «Тыва» № 1",
    "903;00\t00000;0009999;10000;Vainah Telecom;Чеченская Респ.",
};

// One expectation for all publications: Windows-1251, six fields and the binding's code as the
// seventh, each line ended by CR LF whatever break the source used.
const std::string kExpected = Cp1251(
    "900;0000000;0061999;62000;ПАО \"МегаФон\";Краснодарский край;453315258\r\n"
    "902;0000000;0009999;10000;  ПАО \"МЕГАФОН\" ;Респ. «Тыва» № 1;453315258\r\n"
    "903;0000000;0009999;10000;Vainah Telecom;Чеченская Респ.;7\r\n");

conversion::Conversion Convert(MemoryFileSystem& fs, SourceFormat format = SourceFormat::Current,
                               const std::vector<std::string>& bindings = kBindings) {
  return conversion::ConvertRegistry("src.csv", bindings, format, fs);
}

// Gives the message of the tools::Error that stops a conversion, or an empty string if the
// conversion succeeds, so a run that wrongly goes through fails the comparison. An exception of
// another type passes through and fails the test.
std::string ConvertError(const std::string& source, const std::vector<std::string>& bindings = kBindings) {
  MemoryFileSystem fs;
  fs.Put("src.csv", source);
  try {
    Convert(fs, SourceFormat::Current, bindings);
    return "";
  } catch (const tools::Error& e) {
    return e.what();
  }
}

// A last ";" closes a field and opens none, even with a tab behind it: "1;2;3;4;5;6;" has six
// fields, while "1;2;3;4;5;6;;" has a seventh, empty one. The cut drops the ";" after the sixth
// field, leaves tabs in place and returns a shorter line whole.
TEST(CurrentFormat, fields_of_a_line) {
  const struct {
    std::string_view line;
    std::size_t fields;
    std::string_view firstSix;
  } kCases[] = {
      {"", 0, ""},
      {"\t\t", 0, "\t\t"},
      {"a", 1, "a"},
      {";", 1, ";"},
      {"1;2;3;4;5;6", 6, "1;2;3;4;5;6"},
      {"1;2;3;4;5;6;", 6, "1;2;3;4;5;6"},
      {"1;2;3;4;5;6;\t", 6, "1;2;3;4;5;6"},
      {"1;2;3;4;5;6;;", 7, "1;2;3;4;5;6"},
      {"1;2;3;4;5;6;7;8", 8, "1;2;3;4;5;6"},
      {"1;2\t;3;4;5;;7;8;", 8, "1;2\t;3;4;5;"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(conversion::FieldCount(c.line), c.fields) << c.line;
    EXPECT_EQ(conversion::FirstSixFields(c.line), c.firstSix) << c.line;
  }
}

TEST(CurrentFormat, every_publication_gives_the_legacy_result) {
  for (const Publication& p : kPublications) {
    const std::string source = Write(p, kRecords);
    // The step-by-step reference must agree with kExpected first, so a wrong expectation shows up
    // apart from a fault in the conversion.
    EXPECT_EQ(testing_support::ReferenceConvertCurrent(source, kBindings).result, kExpected) << p.name;
    // Pieces of one byte part every CR LF, every two-byte letter and the byte-order mark itself,
    // so whatever the reading carries from piece to piece is put to use.
    for (std::size_t pieceSize : {1, 7, 4096}) {
      MemoryFileSystem fs;
      fs.Put("src.csv", source);
      fs.pieceSize = pieceSize;
      const conversion::Conversion conversion = Convert(fs);
      EXPECT_EQ(conversion.result, kExpected) << p.name << ", pieces of " << pieceSize;
      EXPECT_EQ(conversion.summary.encoding, p.encoding) << p.name;
      EXPECT_EQ(conversion.summary.linesRead, 4000u) << p.name;
      EXPECT_EQ(conversion.summary.recordsKept, 3u) << p.name;
      EXPECT_EQ(fs.reads, 1u) << p.name;
    }
  }
}

// A record of seven or eight fields is dropped here, not cut to six, so 901 and 902 vanish. 900
// has six fields and a final ";", which stays: "Край;" and the code give "Край;;1". 904 only
// begins with the bound name, and the whole name must match.
TEST(CurrentFormat, legacy_file_reads_as_legacy_byte_for_byte) {
  // Lines that a naive cut to six fields or a conversion would change.
  const std::string source = Write(kLegacy, {
                                                "900;0000000;0000099;100;ПАО \"МегаФон\";Край;",
                                                "901;0000000;0000099;100;ПАО \"МегаФон\";Край;;",
                                                "902;0000000;0000099;100;ПАО \"МегаФон\";Край;7;8",
                                                "903;0000000;0000099;100;\tПАО \"Мега\tФон\";Край",
                                                "904;0000000;0000099;100;ПАО \"МегаФон\" Москва;Край",
                                            });
  const std::vector<std::string> bindings = {Cp1251("пао \"мегафон\"=1")};
  MemoryFileSystem fs;
  fs.Put("src.csv", source);
  const conversion::Conversion current = Convert(fs, SourceFormat::Current, bindings);
  const conversion::Conversion legacy = Convert(fs, SourceFormat::Legacy, bindings);
  EXPECT_EQ(current.result, legacy.result);
  EXPECT_EQ(current.result, Cp1251("900;0000000;0000099;100;ПАО \"МегаФон\";Край;;1\r\n"
                                   "903;0000000;0000099;100;ПАО \"МегаФон\";Край;1\r\n"));
  EXPECT_EQ(current.summary.encoding, SourceEncoding::Windows1251);
  EXPECT_EQ(legacy.summary.encoding, SourceEncoding::AsIs);
  EXPECT_EQ(fs.reads, 2u);  // once each: the first line shows Windows-1251 at once
}

TEST(CurrentFormat, cut_off_fields_are_not_converted) {
  // The character Windows-1251 lacks stands in the seventh field, behind the cut, so it must not
  // stop the run. The next test puts it in the fifth field, where it does.
  const std::string source = Write(kToday, {"900;0000000;0000099;100;ПАО \"МегаФон\";Край;Край 中;7707049388"});
  MemoryFileSystem fs;
  fs.Put("src.csv", source);
  EXPECT_EQ(Convert(fs).result, Cp1251("900;0000000;0000099;100;ПАО \"МегаФон\";Край;453315258\r\n"));
}

TEST(CurrentFormat, a_line_that_cannot_be_converted_stops_the_run) {
  const std::string bad = "901;0000000;0000099;100;ООО \"中\";Край";
  // A literal of its own, since "\xBF" directly followed by "DEF" would be read as one long
  // hexadecimal escape.
  const std::string bom = "\xEF\xBB\xBF";
  // The cases also fix which complaint wins: an unconvertible character comes before the one about
  // no records kept, but after the one about too few lines, for which the text is cut to 3000
  // bytes, some thirty lines. After a byte-order mark, invalid UTF-8 is an error and no reason to
  // read the file as Windows-1251.
  const struct {
    const char* name;
    std::string source;
    std::vector<std::string> bindings;
    std::string message;
  } kCases[] = {
      {"a character outside Windows-1251", Write(kToday, {kRecords[0], bad}), kBindings,
       "В строке 3 исходного файла есть символ «中» (U+4E2D), которого нет в кодировке Windows-1251"},
      {"at the last line, without a byte-order mark", Write(kBetween, kRecords, {"9;0;9;1;Ёж 🙂;x"}), kBindings,
       "В строке 4001 исходного файла есть символ «🙂» (U+1F642), которого нет в кодировке "
       "Windows-1251"},
      {"in the header", bom + "DEF;🙂\r\n" + Write(kBetween, kRecords), kBindings,
       "В строке 1 исходного файла есть символ «🙂» (U+1F642), которого нет в кодировке "
       "Windows-1251"},
      {"reported before nothing kept",
       Write(kToday, {bad}),
       {},
       "В строке 2 исходного файла есть символ «中» (U+4E2D), которого нет в кодировке Windows-1251"},
      {"a byte-order mark, then Windows-1251", bom + Write(kLegacy, kRecords), kBindings,
       "В строке 1 исходного файла неверная последовательность UTF-8, хотя файл начинается с метки порядка байтов "
       "UTF-8"},
      {"a byte-order mark, then one Windows-1251 line", Write(kToday, kRecords, {Cp1251("9;0;9;1;Ёж;x")}), kBindings,
       "В строке 4001 исходного файла неверная последовательность UTF-8, хотя файл начинается с метки порядка байтов "
       "UTF-8"},
      {"too few lines come first", Write(kToday, {bad}).substr(0, 3000), kBindings,
       "В исходном файле слишком мало информации!"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ConvertError(c.source, c.bindings), c.message) << c.name;
    // The reference must stop with the same words, line number included.
    EXPECT_EQ(testing_support::ReferenceConvertCurrent(c.source, c.bindings).error, c.message) << c.name;
  }
}

TEST(CurrentFormat, a_lead_byte_that_ends_a_line_is_malformed_wherever_it_falls) {
  // The line before shifts the lead through every place in a block of sixteen bytes.
  for (std::size_t shift = 0; shift < 16; ++shift) {
    // Six fields leave the lone D0 right before the line break, where a following field would
    // otherwise stand. The byte-order mark is needed too: without it the file would count as
    // Windows-1251 and give no error.
    const std::string source =
        Write(kPublications[2], {std::string(shift, '9') + ";0;9;1;Мега;Край", "9;0;9;1;Мега;Кра\xD0"});
    EXPECT_EQ(ConvertError(source),
              "В строке 3 исходного файла неверная последовательность UTF-8, хотя файл начинается с метки порядка "
              "байтов UTF-8")
        << "shift " << shift;
  }
}

TEST(CurrentFormat, lines_longer_than_a_piece) {
  // Letters (ё is no plain text, so each line is checked by itself) across every boundary
  // of the pieces and of the check's slices; then a character Windows-1251 lacks far in.
  std::string region;
  while (region.size() < 200000) region += "ёжик ";
  for (const char* shift : {"", "x"}) {  // a letter's two bytes on either side of a boundary
    const std::string kept = "900;0000000;0000099;100;ПАО \"МегаФон\";" + std::string(shift) + region;
    MemoryFileSystem fs;
    fs.Put("src.csv", Write(kToday, {kept}));
    EXPECT_EQ(Convert(fs).result, Cp1251(kept + ";453315258\r\n")) << "shift " << shift;
    EXPECT_EQ(ConvertError(Write(kToday, {kept + "中"})),
              "В строке 2 исходного файла есть символ «中» (U+4E2D), которого нет в кодировке Windows-1251");
  }
}

TEST(CurrentFormat, utf8_that_turns_invalid_near_its_end_is_windows_1251) {
  // UTF-8 up to the last line, a character outside Windows-1251 on the way; then one
  // Windows-1251 byte: the file is Windows-1251 and is read again as such.
  std::vector<std::string> records = kRecords;
  // Met in the first reading, before the file proves not to be UTF-8. It must not be reported,
  // because in Windows-1251 its three bytes are three ordinary characters.
  records.push_back("904;0000000;0000099;100;ООО \"中\";Край");
  const std::string source = Write(kBetween, records, {"999;0000000;0000099;100;Vainah Telecom;\xCC"});
  for (std::size_t pieceSize : {3, 4096}) {
    MemoryFileSystem fs;
    fs.Put("src.csv", source);
    fs.pieceSize = pieceSize;
    const conversion::Conversion current = Convert(fs);
    // Checked before the legacy conversion below, which reads the same file once more.
    EXPECT_EQ(fs.reads, 2u);
    EXPECT_EQ(current.summary.encoding, SourceEncoding::Windows1251);
    EXPECT_EQ(current.summary.linesRead, 4001u);
    EXPECT_EQ(current.result, Convert(fs, SourceFormat::Legacy).result);
    // The Cyrillic names are UTF-8 bytes taken as Windows-1251 and match no binding, so only the
    // two records with the Latin name are kept. Their regions come out with their bytes unchanged.
    EXPECT_EQ(current.result, "903;0000000;0009999;10000;Vainah Telecom;" + std::string("Чеченская Респ.") +
                                  ";7\r\n999;0000000;0000099;100;Vainah Telecom;\xCC;7\r\n");
    EXPECT_EQ(current.summary.bindings[1].kept, 2u);  // counted once, not again on the second reading
  }
}

// Any one of three signs makes a header Current: a byte-order mark, more than six fields, or
// letters beyond ASCII that form valid UTF-8. Six fields of plain ASCII show none of them and
// count as Legacy.
TEST(CurrentFormat, the_header_shows_the_shape) {
  using conversion::RegistryShape;
  const struct {
    const char* name;
    std::string header;
    RegistryShape shape;
  } kCases[] = {
      {"the 2014 header, Windows-1251", Cp1251("АВС/ DEF;От;До;Емкость;Оператор;Регион"), RegistryShape::Legacy},
      {"six fields of ASCII", "ABC/ DEF;From;To;Capacity;Operator;Region", RegistryShape::Legacy},
      {"a final ; opens no seventh field", "ABC/ DEF;From;To;Capacity;Operator;Region;", RegistryShape::Legacy},
      {"a tab is no field", "ABC/ DEF;From;To;Capacity;Operator;Region\t", RegistryShape::Legacy},
      {"empty", "", RegistryShape::Legacy},
      {"seven fields of ASCII", "ABC/ DEF;From;To;Capacity;Operator;Region;;", RegistryShape::Current},
      {"eight fields in Windows-1251", Cp1251("АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН"),
       RegistryShape::Current},
      {"six fields of UTF-8 without a mark", "АВС/ DEF;От;До;Емкость;Оператор;Регион", RegistryShape::Current},
      {"a byte-order mark before ASCII",
       "\xEF\xBB\xBF"
       "DEF",
       RegistryShape::Current},
      {"a Windows-1251 byte that is no UTF-8", "DEF;\xC0", RegistryShape::Legacy},
  };
  for (const auto& c : kCases) EXPECT_EQ(conversion::ShapeOfHeader(c.header), c.shape) << c.name;
}

TEST(CurrentFormat, the_taxpayer_number_field) {
  // Fields are counted from zero, so the eighth is 7. The whole name must match: neither Latin
  // "INN" nor "ИННН" will do.
  EXPECT_EQ(conversion::InnFieldOf("АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН"), 7u);
  EXPECT_EQ(conversion::InnFieldOf(Cp1251("DEF;\tинн ;x")), 1u);  // trimmed, case ignored, in Windows-1251
  EXPECT_EQ(conversion::InnFieldOf("DEF;INN;x"), std::nullopt);
  EXPECT_EQ(conversion::InnFieldOf("DEF;ИННН"), std::nullopt);
  // Lent to each call in turn. A number with a tab inside, such as "77400\t00076", is not one
  // unbroken piece of its line. Each result is compared before the next call gets the buffer.
  std::string scratch;
  const struct {
    std::string_view line;
    std::size_t index;
    // Empty both when the field is missing and when it holds anything but digits once blanks are
    // trimmed and tabs removed, so "77-40" gives nothing, not a part of the number.
    std::string_view inn;
  } kCases[] = {
      {"1;2;3;4;5;6;7;7740000076", 7, "7740000076"},
      {"1;2;3;4;5;6;7; 77400\t00076\r", 7, "7740000076"},
      {"1;2;3;4;5;6;7;", 7, ""},
      {"1;2;3;4;5;6;7", 7, ""},
      {"1;2;3;4;5;6;7;77-40", 7, ""},
      {"1;123;3", 1, "123"},
      // More fields than the header's eight: the number is the last field.
      {"1;2;3;4;5;Московская обл.; Москва;7;7740000076", 7, "7740000076"},
      {"1;2;3;4;5;6;6;7;7740000076;\t", 7, "7740000076"},
      {"1;2;3;4;5;6;6;7;77400\t00076", 7, "7740000076"},
      {"1;2;3;4;5;6;6;7;;", 7, ""},
      // Eight bytes at a time: a digit at each edge of the test, a non-digit in each word.
      {"1;12345678", 1, "12345678"},
      {"1;12345678901234567", 1, "12345678901234567"},
      {"1;1234567:", 1, ""},
      {"1;/1234567", 1, ""},
      {"1;1234567\xD0\x90", 1, ""},
      {"1;12345678 ", 1, "12345678"},
      {"1;123456789x1234567", 1, ""},
  };
  // The 8 is the header's field count, which makes index 7 its last field. A line of nine fields,
  // split by a stray ";", then has its number at index 8, and a final ";" adds no field to that
  // count.
  for (const auto& c : kCases) EXPECT_EQ(conversion::InnOfLine(c.line, c.index, 8, scratch), c.inn) << c.line;
}

}  // namespace
