/*
 * Checks ReplacePattern, which returns a copy of the source with a pattern replaced, at the first
 * match or at all of them, with or without regard to case. Strings are byte sequences in
 * Windows-1251 and may hold NULs.
 */
#include <gtest/gtest.h>

#include "tools/tools.h"

using namespace std::string_literals;
using tools::IgnoreCase;
using tools::ReplaceAll;
using tools::ReplaceFlags;
using tools::ReplacePattern;

namespace {

// No flag set: only the first match is replaced, and case counts.
constexpr ReplaceFlags kFirst = static_cast<ReplaceFlags>(0);

// Matching goes from the left and continues behind each match, never inside the inserted text. In
// "aaa" the pattern "aa" matches at 0, one "a" remains and the result is "ba"; "aba" with "a" made
// "aa" gives "aabaa" and does not run on. An empty pattern matches nothing. Ignoring case covers
// Cyrillic letters too, including ё, whose two bytes 0xB8 and 0xA8 lie outside the main run.
TEST(ReplacePattern, cases) {
  const struct {
    std::string source, oldPattern, newPattern;
    ReplaceFlags flags;
    std::string expected;
  } kCases[] = {
      {"abc", "", "x", ReplaceAll | IgnoreCase, "abc"},
      {"", "", "x", ReplaceAll, ""},
      {"", "a", "x", ReplaceAll, ""},
      {"aaa", "aa", "b", ReplaceAll, "ba"},
      {"aaaa", "aa", "b", ReplaceAll, "bb"},
      {"ab", "abc", "x", ReplaceAll, "ab"},
      {"abc", "bc", "X", ReplaceAll, "aX"},
      {"a\tb\tc", "\t", "", ReplaceAll, "abc"},
      {"a;b;c", ";", ",", kFirst, "a,b;c"},
      {"a;b;c", ";", ",", ReplaceAll, "a,b,c"},
      {"a;b;", ";", "\r\n", ReplaceAll, "a\r\nb\r\n"},
      {"a;;b", ";", "\r\n", ReplaceAll, "a\r\n\r\nb"},
      {"aba", "a", "aa", ReplaceAll, "aabaa"},
      {"ABC abc", "b", "x", IgnoreCase, "AxC abc"},
      {"ABC abc", "b", "x", IgnoreCase | ReplaceAll, "AxC axc"},
      {"ABC abc", "b", "x", ReplaceAll, "ABC axc"},
      // ОАО МегаФон with the pattern мегафон -> ОАО M
      {"\xCE\xC0\xCE \xCC\xE5\xE3\xE0\xD4\xEE\xED", "\xEC\xE5\xE3\xE0\xF4\xEE\xED", "M", IgnoreCase, "\xCE\xC0\xCE M"},
      // ёлка Ёлка, ё -> е under both flags: елка елка
      {"\xB8\xEB\xEA\xE0 \xA8\xEB\xEA\xE0", "\xB8", "\xE5", IgnoreCase | ReplaceAll,
       "\xE5\xEB\xEA\xE0 \xE5\xEB\xEA\xE0"},
      // the replacement keeps its own case
      {"Xx", "x", "yY", IgnoreCase | ReplaceAll, "yYyY"},
      // a pattern's tail past the end never matches, NUL included
      {"ab\0"s, "b\0\0"s, "x", ReplaceAll, "ab\0"s},
      {"a\0b\0"s, "\0"s, "-", ReplaceAll, "a-b-"},
      {"x;", ";", "", ReplaceAll, "x"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReplacePattern(c.source, c.oldPattern, c.newPattern, c.flags), c.expected)
        << "source " << c.source << " pattern " << c.oldPattern << " flags " << c.flags;
  }
}

TEST(ReplacePattern, growing_result) {
  // 100 ";" each replaced by ten characters: the buffer grows well past its first estimate.
  const std::string source(100, ';');
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "0123456789";
  EXPECT_EQ(ReplacePattern(source, ";", "0123456789", ReplaceAll), expected);
  // With only the first match replaced, the result is 10 + 99 = 109 characters long.
  EXPECT_EQ(ReplacePattern(source, ";", "0123456789", kFirst), "0123456789" + source.substr(1));
}

TEST(ReplacePattern, arguments_are_left_alone) {
  const std::string source = "a;b", oldPattern = ";", newPattern = "\r\n";
  // The returned string is dropped, as only the arguments are examined afterwards.
  ReplacePattern(source, oldPattern, newPattern, ReplaceAll | IgnoreCase);
  EXPECT_EQ(source, "a;b");
  EXPECT_EQ(oldPattern, ";");
  EXPECT_EQ(newPattern, "\r\n");
}

}  // namespace
