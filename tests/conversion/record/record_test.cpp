/*
 * Takes registry lines apart with ReadRecord and looks at the operator name, the fifth of exactly
 * six fields, and at the line without its tabs. A tab is dropped wherever it stands, even inside
 * the name, while blanks and control characters go only from the name's ends. TrimControls is also
 * checked by itself.
 */
#include "conversion/record/record.h"

#include <gtest/gtest.h>

#include "conversion/record/trim.h"

using namespace std::string_literals;

namespace {

TEST(Record, operator_name) {
  const struct {
    std::string line;
    // No value means that the line does not have six fields; an empty name means that it does, but
    // the fifth is blank. ";;;;;;" would open seven, but the last does not count: six, so the name
    // is empty.
    std::optional<std::string_view> name;
  } kCases[] = {
      {"f1;f2;f3;f4;f5;f6", "f5"},
      {"f1;f2;f3;f4;f5;f6;", "f5"},           // one trailing ";" adds no field
      {"f1;f2;f3;f4;f5;f6;;", std::nullopt},  // two add one: seven fields
      {"f1;f2;f3;f4;f5;", std::nullopt},      // five fields
      {"f1;f2;f3;f4;f5;;", "f5"},             // empty sixth field
      {"f1;;f3;f4;f5;f6", "f5"},
      {";f2;f3;f4;f5;f6", "f5"},
      {"f1;f2;f3;f4;;f6", ""},
      {"f1;f2;f3;f4; \x01 ;f6", ""},
      {"f1;f2;f3;f4;  Op Name \x1F;f6", "Op Name"},
      {"f1;f2;f3;f4;\xA0Op\xA0;f6", "\xA0Op\xA0"},  // no-break space is no blank here
      {"f1;f2;f3;f4;f5;f6;f7", std::nullopt},
      {"f1;f2;f3;f4;f5;f6;f7;", std::nullopt},
      {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;", std::nullopt},
      {";;;;;", std::nullopt},  // the last ";" opens no field: five
      {";;;;", std::nullopt},
      {";;;;;;", ""},
      {";;;;;;;", std::nullopt},
      {"", std::nullopt},
      {"no separators", std::nullopt},
      {"900;1000000;1999999;1000000;Long operator name in a long line;Region", "Long operator name in a long line"},
      {"\t\t", std::nullopt},
      {"f1;f2\t;f3;f4;\tf\t5\t;f6", "f5"},
      {"\t;f2;f3;f4;f5;f6;;;;;;;;;;;;;;;;;;\t", std::nullopt},
  };
  std::string scratch;
  for (const auto& c : kCases) {
    EXPECT_EQ(conversion::ReadRecord(c.line, scratch).operatorName, c.name) << c.line;
  }
}

TEST(Record, tabs_are_removed_from_the_line) {
  std::string scratch;
  EXPECT_EQ(conversion::ReadRecord("a\tb;\tc\t", scratch).tabFree, "ab;c");
  EXPECT_EQ(conversion::ReadRecord("\t\t", scratch).tabFree, "");
  const std::string_view plain = "no;tabs";
  // A line without tabs is not copied: tabFree points into the line itself, which must therefore
  // outlive the record.
  EXPECT_EQ(conversion::ReadRecord(plain, scratch).tabFree.data(), plain.data());
}

TEST(Record, first_six_fields_of_a_longer_line) {
  const struct {
    std::string line;
    std::string_view tabFree;
    std::optional<std::string_view> name;
  } kCases[] = {
      {"1;2;3;4;Op;Reg;Terr;7707", "1;2;3;4;Op;Reg", "Op"},
      {"1;2;3;4;Op;Reg;", "1;2;3;4;Op;Reg", "Op"},
      {"1;2;3;4;Op;Reg", "1;2;3;4;Op;Reg", "Op"},
      {"1;2;3;4;Op;;Terr;7707", "1;2;3;4;Op;", std::nullopt},  // ends in ";": five fields
      {"1;2\t;3;4;\tOp;Reg;T\t;7", "1;2;3;4;Op;Reg", "Op"},
      {"1;2;3;4;Op;Reg;T\t;7", "1;2;3;4;Op;Reg", "Op"},
      {"1;2;3;4;Op", "1;2;3;4;Op", std::nullopt},
  };
  std::string scratch;
  for (const auto& c : kCases) {
    // With the third argument set, the line is cut behind the sixth field before the count:
    // "1;2;3;4;Op;;Terr;7707" becomes "1;2;3;4;Op;", whose last ";" opens no field, so five are
    // left and there is no name.
    const conversion::Record record = conversion::ReadRecord(c.line, scratch, true);
    EXPECT_EQ(record.operatorName, c.name) << c.line;
    EXPECT_EQ(record.tabFree, c.tabFree) << c.line;
  }
}

TEST(Record, trim_controls) {
  // The s suffix keeps the zero byte inside the string; read as a plain C string, the text would
  // end there.
  EXPECT_EQ(conversion::TrimControls(" \t\r\n\0x y \x20\x1F"s), "x y");
  EXPECT_EQ(conversion::TrimControls("  "), "");
  EXPECT_EQ(conversion::TrimControls("!x!"), "!x!");
}

}  // namespace
