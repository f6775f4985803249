#include "conversion/bindings/binding_lines.h"

#include <gtest/gtest.h>

#include "tools/error.h"

namespace {

using Lines = std::vector<std::string>;

std::string Where(std::size_t i) { return "строке " + std::to_string(i + 1) + " привязок"; }

// The message EncodeBindingLines raises, or "" when it takes the lines.
std::string Refusal(const Lines& lines) {
  try {
    conversion::EncodeBindingLines(lines, Where);
    return "";
  } catch (const tools::Error& e) {
    return e.what();
  }
}

TEST(BindingLines, lines_converted_to_windows_1251) {
  EXPECT_EQ(conversion::EncodeBindingLines({"МТС=1", " ё = 2 ", "no sign", ""}, Where),
            (Lines{"\xCC\xD2\xD1=1", " \xB8 = 2 ", "no sign", ""}));
}

// An ID that a result line cannot carry is refused before anything is read or written, as a
// character Windows-1251 lacks is; the name and a line without "=" are not looked at.
TEST(BindingLines, provider_ids_a_result_line_cannot_carry_are_refused) {
  const struct {
    Lines lines;
    std::string message;
  } kCases[] = {
      {{"A=1", "ПАО \"МТС\"=abc; x"},
       "В строке 2 привязок ИД поставщика содержит символ «;» (U+003B), которого не может быть в ИД "
       "результирующего файла"},
      {{"A=1\t2"},
       "В строке 1 привязок ИД поставщика содержит символ (U+0009), которого не может быть в ИД "
       "результирующего файла"},
      {{"A=1\x7F"},
       "В строке 1 привязок ИД поставщика содержит символ (U+007F), которого не может быть в ИД "
       "результирующего файла"},
      {{"A=1 ", "A;B=1", "no; sign", "=1=2",
        "A=\xC2\xA0"
        "1"},
       ""},  // a no-break space is no control
      {{"Мега🙂=1;2"},
       "В строке 1 привязок есть символ «🙂» (U+1F642), которого нет в кодировке Windows-1251"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Refusal(c.lines), c.message) << c.lines[0];
}

}  // namespace
