/*
 * Checks the Windows-1251 case tables and the conversion between that code page and UTF-8. Fixed
 * letter pairs come first, then rules tried on all 256 bytes: upper-casing twice changes nothing
 * more, and lower-casing undoes it. The conversion is tested through Utf8ToCp1251, which gives a
 * value or nothing, and through ConvertUtf8ToCp1251, which fills the caller's buffer and tells
 * where and why it stopped.
 */
#include "text/cp1251.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// The first four pairs are the ends of the regular runs, where small and capital lie 0x20 apart
// (0xE0 and 0xC0). The others follow no single distance: 0xB8 goes to 0xA8, but 0xBC to 0xA3, so a
// fixed offset cannot replace the table.
TEST(Cp1251, upper_case_letter_pairs) {
  const struct {
    int small, capital;
  } kPairs[] = {
      {'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xFF, 0xDF}, {0xB8, 0xA8},  // а я ё
      {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},  // ђ ѓ љ њ ќ
      {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},  // ћ џ ў ј ґ
      {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD},                // є ї і ѕ
  };
  for (const auto& p : kPairs) {
    EXPECT_EQ(text::UpperCp1251(static_cast<unsigned char>(p.small)), p.capital) << p.small;
    EXPECT_EQ(text::UpperCp1251(static_cast<unsigned char>(p.capital)), p.capital) << p.capital;
  }
}

TEST(Cp1251, upper_case_changes_exactly_the_small_letters) {
  int changed = 0;
  for (int c = 0; c < 256; ++c) {
    const unsigned char upper = text::UpperCp1251(static_cast<unsigned char>(c));
    if (upper != c) ++changed;
    EXPECT_EQ(text::UpperCp1251(upper), upper) << "not idempotent at " << c;
  }
  EXPECT_EQ(changed, 73);  // a-z and the 47 Cyrillic small letters of the code page
  // µ has a capital in Unicode, but the code page has no byte for it, so 0xB5 must stay.
  for (int c : {int('0'), int(';'), int('"'), 0x98, 0xB5, 0xA0, 0xB9}) {  // µ, no-break space, №
    EXPECT_EQ(text::UpperCp1251(static_cast<unsigned char>(c)), c);
  }
}

// Only one letter may lead to a given capital: if two small letters shared one, LowerCp1251 could
// give back just one of them and the first check would fail for the other.
TEST(Cp1251, lower_case_inverts_the_upper_case_table) {
  for (int c = 0; c < 256; ++c) {
    const unsigned char b = static_cast<unsigned char>(c);
    const unsigned char upper = text::UpperCp1251(b);
    if (upper != b) {
      EXPECT_EQ(text::LowerCp1251(upper), b) << c;  // a capital goes to its small letter
      EXPECT_EQ(text::LowerCp1251(b), b) << c;      // a small letter stays
    } else if (text::LowerCp1251(b) != b) {
      EXPECT_EQ(text::UpperCp1251(text::LowerCp1251(b)), b) << c;  // only capitals change
    }
  }
  EXPECT_EQ(text::LowerCp1251(0xA8), 0xB8);  // Ё ё
  EXPECT_EQ(text::LowerCp1251('1'), '1');
}

TEST(Cp1251, upper_case_text_keeps_length_and_other_bytes) {
  // The s suffix keeps the NUL and the byte behind it in the string; from a plain literal the
  // string would end before them.
  const std::string mixed = "\xCC\xE5\xE3\xE0\xD4\xEE\xED \"x\"\0\xB8"s;  // МегаФон "x" NUL ё
  EXPECT_EQ(text::UpperCp1251(mixed), "\xCC\xC5\xC3\xC0\xD4\xCE\xCD \"X\"\0\xA8"s);
}

TEST(Cp1251, every_byte_round_trips_through_utf8) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string utf8 = text::Cp1251ToUtf8(all);
  // 0x98 takes part too, though the code page assigns it no character: it travels as U+0098.
  EXPECT_EQ(text::Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, utf8_conversion_of_names) {
  const struct {
    std::string utf8, cp1251;
  } kCases[] = {
      {"ОАО \"МегаФон\"=453315258", "\xCE\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\"=453315258"},
      {"Ёлка ёж", "\xA8\xEB\xEA\xE0 \xB8\xE6"},
      {"€ № — «»", "\x88 \xB9 \x97 \xAB\xBB"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(text::Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(text::Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
  }
}

TEST(Cp1251, utf8_to_cp1251_error) {
  // The first three are well-formed characters that the code page lacks, the last two malformed
  // bytes; both kinds give no value.
  for (const std::string bad : {"中国", "caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xE0\xE1", "\xC0\x80"}) {
    EXPECT_FALSE(text::Utf8ToCp1251(bad).has_value()) << bad;
  }
}

TEST(Cp1251, convert_utf8_reports_where_and_why_it_stops) {
  using Outcome = text::Utf8ToCp1251Outcome;
  // A character is reported only for Unmapped; the other two outcomes leave it 0. The literal is
  // broken after \xD2 because a hex escape would otherwise take the digit 2 behind it as its own.
  const struct {
    std::string utf8;
    Outcome::Status status;
    char32_t character;
    std::string out;  // the conversion up to the stop
  } kCases[] = {
      {"900;0000000;ООО \"Т2 Мобайл\";Край", Outcome::Converted, 0,
       "900;0000000;\xCE\xCE\xCE \"\xD2"
       "2 \xCC\xEE\xE1\xE0\xE9\xEB\";\xCA\xF0\xE0\xE9"},
      {"\xC2\x98 \xC2\xA0№€", Outcome::Converted, 0, "\x98 \xA0\xB9\x88"},  // U+0098, no-break space
      {"twelve bytes ok 中", Outcome::Unmapped, U'中', "twelve bytes ok "},
      {"Ёж 🙂", Outcome::Unmapped, U'🙂', "\xA8\xE6 "},
      {"caf\xC3\xA9", Outcome::Unmapped, U'é', "caf"},
      {"ab\xCC\xE5", Outcome::Malformed, 0, "ab"},  // Windows-1251 bytes
      {"\xD0", Outcome::Malformed, 0, ""},          // cut short
      {"\xC0\x80", Outcome::Malformed, 0, ""},      // overlong
  };
  for (const auto& c : kCases) {
    // The length of the UTF-8 text is always enough, since each character takes at least one byte
    // there and exactly one in Windows-1251.
    std::vector<char> out(c.utf8.size());  // its exact room, so that AddressSanitizer sees a write past it
    const Outcome outcome = text::ConvertUtf8ToCp1251(c.utf8, out.data());
    EXPECT_EQ(outcome.status, c.status) << c.utf8;
    EXPECT_EQ(outcome.character, c.character) << c.utf8;
    EXPECT_EQ(std::string(out.data(), outcome.size), c.out) << c.utf8;
  }
}

}  // namespace
