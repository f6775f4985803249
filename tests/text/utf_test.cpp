/*
 * Checks which byte strings count as valid UTF-8 and how text goes between UTF-8 and UTF-16. The
 * validity check refuses malformed bytes, while the conversions accept them and put U+FFFD in
 * their place.
 */
#include <gtest/gtest.h>

#include "text/utf16.h"
#include "text/utf8.h"

namespace {

// A lead byte is not enough: 0xCC announces two bytes, but 0xE5 behind it is no continuation byte,
// which is how Windows-1251 text is told apart here.
TEST(Utf8, validity) {
  const struct {
    const char* bytes;
    bool valid;
  } kCases[] = {
      {"", true},
      {"plain", true},
      {"\xD0\x9C\xD0\xB5", true},               // Ме
      {"\xF0\x9F\x98\x80", true},               // U+1F600
      {"\xEF\xBB\xBFx", true},                  // byte-order mark
      {"\xC0\x80", false},                      // overlong NUL
      {"\xE0\x80\xAF", false},                  // overlong
      {"\xED\xA0\x80", false},                  // surrogate
      {"\xF4\x90\x80\x80", false},              // past U+10FFFF
      {"\xD0", false},                          // cut short
      {"\xE2\x82", false},                      // cut short
      {"\x80", false},                          // lone continuation
      {"\xCC\xE5\xE3\xE0\xD4\xEE\xED", false},  // Windows-1251 bytes
  };
  for (const auto& c : kCases) EXPECT_EQ(text::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

// The emoji takes four bytes in UTF-8 and two units in UTF-16, so neither direction can go unit by
// unit.
TEST(Utf16, round_trip_with_surrogate_pair) {
  const std::string utf8 = "C:\\Данные\\файл 😀.csv";
  const std::u16string utf16 = text::Utf8ToUtf16(utf8);
  EXPECT_EQ(utf16, u"C:\\Данные\\файл 😀.csv");
  EXPECT_EQ(text::Utf16ToUtf8(utf16), utf8);
}

TEST(Utf16, malformed_input_becomes_replacement_character) {
  EXPECT_EQ(text::Utf8ToUtf16("a\xFF"
                              "b"),
            u"a\uFFFDb");
  EXPECT_EQ(text::Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  // A low surrogate with no high one before it is replaced just like the lone high one above.
  EXPECT_EQ(text::Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

}  // namespace
