/*
 * Checks how a text is cut into lines, both whole by SplitLines and piece by piece by
 * LineAssembler. One table of cases serves both ways and the plain reference splitter, so that all
 * three must agree.
 */
#include "text/lines.h"

#include <gtest/gtest.h>

#include "support/reference_conversion.h"

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

// The lines of a text handed to the assembler in pieces of `size` bytes.
Lines SplitInPieces(std::string_view text, std::size_t size) {
  Lines lines;
  text::LineAssembler assembler;
  const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
  for (std::size_t pos = 0; pos < text.size(); pos += size) {
    // A false from Feed ends the feeding, and the remaining pieces are not handed over; Finish is
    // called in either case, for a last line that has no break.
    if (!assembler.Feed(text.substr(pos, size), keep)) break;
  }
  assembler.Finish(keep);
  return lines;
}

// The pair \r\n is one break, while a lone \r or \n is a break of its own, so "a\r\r\nb" has an
// empty line in the middle. A break at the end adds no empty line, and a NUL ends the text.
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
    {"\r\r", {"", ""}},
    {"\r\n\r\nx", {"", "", "x"}},
    {"a\0b\r\nc"s, {"a"}},
    {"a\r\n\0b"s, {"a"}},
    {"a\r\0\nb"s, {"a"}},
    {"\0a"s, {}},
    {"a\tb;c\r\n", {"a\tb;c"}},
    {"a line longer than one block of sixteen bytes\rand another one, also long\n",
     {"a line longer than one block of sixteen bytes", "and another one, also long"}},
};

TEST(Lines, split) {
  for (const auto& c : kCases) {
    EXPECT_EQ(text::SplitLines(c.text), c.lines) << c.text;
    EXPECT_EQ(testing_support::ReferenceSplit(c.text), c.lines) << c.text;
  }
}

TEST(Lines, split_in_pieces_of_any_size) {
  for (const auto& c : kCases) {
    // Each size moves the cuts: "a\r\nb" in pieces of two comes as "a\r" and "\nb", and the \n
    // must not count as a second break.
    for (std::size_t size = 1; size <= c.text.size(); ++size) {
      EXPECT_EQ(SplitInPieces(c.text, size), c.lines) << c.text << " in pieces of " << size;
    }
  }
}

TEST(Lines, same_lines_for_every_break_kind) {
  const Lines expected = {"DEF", "1;2", "", "3"};
  for (const std::string br : {"\r\n", "\r", "\n"}) {
    EXPECT_EQ(text::SplitLines("DEF" + br + "1;2" + br + br + "3" + br), expected) << br.size();
  }
}

}  // namespace
