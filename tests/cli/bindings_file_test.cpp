/*
 * Checks how ReadBindingsFile turns a file's bytes into UTF-8 lines, whatever their encoding, and
 * which line numbers it reports as having no equals sign.
 */
#include "cli/bindings_file.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;
using Numbers = std::vector<std::size_t>;

// The text as UTF-16 bytes in the given byte order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    // Taking the unit apart by value makes the bytes independent of the machine's own order:
    // U+041C gives 1C 04 little-endian and 04 1C big-endian.
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The row with a NUL needs its s suffix: a plain literal would end at the NUL, and the row would
// pass without testing that the text ends there. CC D2 D1 has no byte-order mark and is malformed
// as UTF-8, so it is read as Windows-1251.
TEST(BindingsFile, encodings_and_lines) {
  const struct {
    std::string bytes;
    Lines lines;
  } kCases[] = {
      {"", {}},
      {"\xEF\xBB\xBF\xD0\x9C\xD0\xA2\xD0\xA1=1\r\nB=2\r\n", {"МТС=1", "B=2"}},  // UTF-8, BOM
      {"МегаФон=453315258\nx", {"МегаФон=453315258", "x"}},
      {"\xCC\xD2\xD1=1\r\n\r\n\xB8=2", {"МТС=1", "", "ё=2"}},  // Windows-1251
      {"A=1\0B=2"s, {"A=1"}},
      {"\xEF\xBB\xBF", {}},
      // UTF-16 with its byte-order mark, little- and big-endian; an odd last byte is a
      // character cut short
      {Utf16(u"\uFEFFМТС=1\r\nB=2", false), {"МТС=1", "B=2"}},
      {Utf16(u"\uFEFFМТС=1\n", true), {"МТС=1"}},
      {Utf16(u"\uFEFFA=1", false) + "x", {"A=1\xEF\xBF\xBD"}},
      {Utf16(u"\uFEFF", true), {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(cli::ReadBindingsFile(c.bytes).lines, c.lines) << c.bytes;
}

TEST(BindingsFile, comments_and_lines_without_equals) {
  const cli::BindingsFile file = cli::ReadBindingsFile(
      "# ИНН 7740000076: ПАО \"МТС\"\r\n"
      "ИНН 7740000076=540792152\r\n"
      "#ПАО \"МТС\"=7\r\n"
      "  # indented=8\r\n"
      "ПАО МТС 540792152\r\n"
      "   \r\n"
      "\r\n"
      "A=\r\n"
      "no sign\r\n");
  // A comment, indented or not, leaves an empty line behind instead of vanishing, so each later
  // line keeps its place in the file.
  EXPECT_EQ(file.lines,
            (Lines{"", "ИНН 7740000076=540792152", "", "", "ПАО МТС 540792152", "   ", "", "A=", "no sign"}));
  // Numbers count from 1. Comments and blank lines are not reported, nor is "A=", which has its
  // sign with nothing behind it.
  EXPECT_EQ(file.withoutEquals, (Numbers{5, 9}));
}

}  // namespace
