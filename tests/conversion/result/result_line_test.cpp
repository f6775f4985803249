/*
 * Checks how a line of a result file is split into its record and provider ID, and how the numbers
 * in a record become a range. A full number is the code followed by seven digits, that is code *
 * 10000000 + number, so 900 with 61999 gives 9000061999. FormatRange goes the other way, back to
 * the code and its two ends.
 */
#include "conversion/result/result_line.h"

#include <gtest/gtest.h>

namespace {

using conversion::NumberRange;

TEST(ResultLine, read) {
  const struct {
    std::string_view line;
    // False where the line has the wrong shape. Bad numbers alone don't reject a line: it keeps
    // its ID and only lacks a range.
    bool result;
    std::string_view providerId;
    std::optional<NumberRange> range;
  } kCases[] = {
      {"900;0000000;0061999;62000;ООО;Край;3", true, "3", NumberRange{9000000000, 9000061999}},
      {"900;0;61999;62000;ООО;Край;3", true, "3", NumberRange{9000000000, 9000061999}},
      {" 912 ;  5;5 ;1;Op;R;453315258", true, "453315258", NumberRange{9120000005, 9120000005}},
      {"912;0;9;10;Op;R;;7", true, "7", NumberRange{9120000000, 9120000009}},  // a trailing ";" of the record
      {"912;0;9;10;Op;R;", true, "", NumberRange{9120000000, 9120000009}},     // an empty ID
      {"912;9;0;10;Op;R;1", true, "1", std::nullopt},                          // From > To
      {"912;x;9;10;Op;R;1", true, "1", std::nullopt},
      {"912;;9;10;Op;R;1", true, "1", std::nullopt},
      {"1234567890;0;9;10;Op;R;1", true, "1", std::nullopt},  // a code of ten digits
      {"912;0;12345678901;10;Op;R;1", true, "1", std::nullopt},
      {"912;0;9;10;Op;1", false, "", std::nullopt},  // five fields before the ID
      {"912;0;9;10;Op;R;X;1", false, "", std::nullopt},
      {"АВС/ DEF;От;До;Емкость;Оператор;Регион", false, "", std::nullopt},  // a registry's header
      {"912;0;9;10;O\tp;R;1", false, "", std::nullopt},
      {"", false, "", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const auto line = conversion::ReadResultLine(c.line);
    // Stops at a mismatch, so that the checks below never read an empty optional.
    ASSERT_EQ(line.has_value(), c.result);
    if (!line) continue;
    EXPECT_EQ(line->providerId, c.providerId);
    EXPECT_EQ(line->range, c.range);
  }
}

TEST(ResultLine, range_of_a_record) {
  // These records carry no ID. The literals are split after \x01 and \xA0 because a hex escape
  // would otherwise take in the digit that follows.
  const struct {
    std::string_view record;
    std::optional<NumberRange> range;
  } kCases[] = {
      {"900;0000000;0061999;62000;ООО;Край", NumberRange{9000000000, 9000061999}},
      {" 912 ; 5 ;\x01" "5;1", NumberRange{9120000005, 9120000005}},
      {"912;0;1234567", NumberRange{9120000000, 9121234567}},  // three fields, To the last
      {"912;0;9;", NumberRange{9120000000, 9120000009}},
      {"912;0;", std::nullopt},
      {"912;0", std::nullopt},
      {"912", std::nullopt},
      {"", std::nullopt},
      {"912;\xC2\xA0" "0;9;10", std::nullopt},  // a no-break space is no control character
      {"912;9;0;10", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(conversion::RangeOfRecord(c.record), c.range) << c.record;
}

TEST(ResultLine, format_range) {
  // The last seven digits are split off and keep their leading zeros; a range of one number still
  // shows both ends.
  EXPECT_EQ(conversion::FormatRange({9120000000, 9120999999}), "912 0000000-0999999");
  EXPECT_EQ(conversion::FormatRange({9000061999, 9000061999}), "900 0061999-0061999");
}

}  // namespace
