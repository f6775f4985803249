/*
 * Checks where SplitLines cuts a text and where it stops. The table's cases also run through
 * ReferenceSplit, so both splitters are held to the same lines.
 */
#include "conversion/lines.h"

#include <gtest/gtest.h>

#include "support/reference_conversion.h"

using namespace std::string_literals;

namespace {

TEST(LineSplitter, cases) {
  using Lines = std::vector<std::string_view>;
  // A break ends a line, so "a\r\n" gives one line and no empty one after it. Only CR followed by
  // LF is a single break: "a\n\rb" has an empty line in the middle. A NUL ends the text, and what
  // was cut before it stays.
  const struct {
    std::string text;
    Lines lines;
  } kCases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"\r\n\r\nx", {"", "", "x"}},
      {"a\0b\r\nc"s, {"a"}},
      {"a\r\n\0b"s, {"a"}},
      {"\0a"s, {}},
      {"a\tb;c\r\n", {"a\tb;c"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(conversion::SplitLines(c.text), c.lines) << c.text;
    const std::vector<std::string> reference = testing_support::ReferenceSplit(c.text);
    // The views point into `reference`, which has to outlive this comparison.
    EXPECT_EQ(Lines(reference.begin(), reference.end()), c.lines) << c.text;
  }
}

TEST(LineSplitter, same_lines_for_every_break_kind) {
  const std::vector<std::string_view> expected = {"DEF", "1;2", "", "3"};
  for (const std::string br : {"\r\n", "\r", "\n"}) {
    EXPECT_EQ(conversion::SplitLines("DEF" + br + "1;2" + br + br + "3" + br), expected) << br.size();
  }
}

}  // namespace
