/*
 * Pins the byte layout of written values, the reading of numbers and text from values of each
 * type, and the parsing and formatting of window positions. Expected results are spelled out as
 * bytes or literals in tables, with two helpers building UTF-16 input independently of the code
 * under test.
 */
#include "settings/values.h"

#include <gtest/gtest.h>

#include "settings/position_text.h"

namespace {

using settings::RawValue;
namespace type = settings::value_type;

// Puts the low byte first whatever the host's byte order: U+044F becomes 4F 04. No terminator is
// added, so that cases can also build unterminated text.
std::string Utf16Le(std::u16string_view s) {
  std::string bytes;
  for (const char16_t c : s) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

RawValue Sz(std::u16string_view s, std::uint32_t t = type::kSz) { return {t, Utf16Le(s) + std::string(2, '\0')}; }

TEST(Values, written_values_have_the_stored_layout) {
  EXPECT_EQ(settings::NumberValue(0x01020304), (RawValue{type::kDword, "\x04\x03\x02\x01"}));
  // The length of 6 is needed because the literal holds zero bytes; without it the string would
  // end after the A.
  EXPECT_EQ(settings::TextValue("Aя"), (RawValue{type::kSz, std::string("A\0\x4F\x04\0\0", 6)}));
  EXPECT_EQ(settings::TextValue(""), (RawValue{type::kSz, std::string(2, '\0')}));
}

TEST(Values, number_by_type) {
  // Numbers in text may run from -2147483648 to 4294967295, and negative ones wrap to 32 bits, so
  // -1 reads as 4294967295. Binary data is little-endian, and missing high bytes count as zero: 34
  // 12 gives 0x1234.
  const struct {
    RawValue value;
    std::optional<std::uint32_t> number;
  } kCases[] = {
      {{type::kDword, "\x78\x56\x34\x12"}, 0x12345678},
      {{type::kDword, "\xFF\xFF\xFF\xFF"}, 4294967295u},
      {{type::kDword, "\x05"}, 5},
      {{type::kQword, std::string("\x05\0\0\0\x01\0\0\0", 8)}, 5},  // low 32 bits
      {{type::kBinary, "\x34\x12"}, 0x1234},
      {{type::kBinary, ""}, 0},
      {{type::kBinary, std::string(9, '\x01')}, std::nullopt},  // longer than 8 bytes
      {Sz(u"42"), 42},
      {Sz(u"+7"), 7},
      {Sz(u"-1"), 4294967295u},
      {Sz(u"4294967295"), 4294967295u},
      {Sz(u"-2147483648"), 0x80000000u},
      {Sz(u"4294967296"), std::nullopt},
      {Sz(u"-2147483649"), std::nullopt},
      {Sz(u"99999999999999999999999"), std::nullopt},
      {Sz(u"12a"), std::nullopt},
      {Sz(u" 5"), std::nullopt},
      {Sz(u""), std::nullopt},
      {Sz(u"-"), std::nullopt},
      {Sz(u"9", type::kExpandSz), 9},
      {Sz(u"5", type::kMultiSz), std::nullopt},
      {{5, "\0\0\0\x05"}, std::nullopt},  // REG_DWORD_BIG_ENDIAN
      {{type::kNone, "\x01"}, std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(settings::NumberOf(c.value), c.number) << c.value.type << " " << c.value.bytes.size();
  }
}

TEST(Values, text_by_type) {
  // String types end at the first zero unit and binary data at the first zero byte. Expandable
  // text comes back with its %TEMP% unexpanded.
  const struct {
    RawValue value;
    std::optional<std::string> text;
  } kCases[] = {
      {settings::TextValue("C:\\Данные\\файл 😀.csv"), "C:\\Данные\\файл 😀.csv"},
      {{type::kSz, Utf16Le(u"ab") + "c"}, "ab"},  // no terminator, an odd byte left over
      {{type::kSz, Utf16Le(std::u16string(u"a\0b", 3))}, "a"},
      {{type::kSz, Utf16Le(u"a") + std::string("\x00\xD8", 2)}, "a\xEF\xBF\xBD"},  // unpaired surrogate
      {{type::kSz, ""}, ""},
      {Sz(u"%TEMP%\\x", type::kExpandSz), "%TEMP%\\x"},
      {{type::kBinary, "\xCC\xE5\xE3\xE0 \xB9"}, "Мега №"},  // Windows-1251
      {{type::kBinary, std::string("ab\0cd", 5)}, "ab"},
      {{type::kDword, "\x05\0\0\0"}, std::nullopt},
      {Sz(u"x", type::kMultiSz), std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(settings::TextOf(c.value), c.text) << c.value.bytes;
}

TEST(PositionText, words_at_commas_and_blanks) {
  using W = std::array<std::optional<std::int32_t>, 4>;
  // A run of commas and blanks separates once, so ",,1,2,3,4,5" starts at 1 and its fifth word is
  // dropped. A word that is no 32-bit integer still takes its place: "1;2,3,4" is three words, the
  // first without a value and the fourth missing.
  const struct {
    const char* text;
    W words;
  } kCases[] = {
      {"1,2,3,4", {1, 2, 3, 4}},
      {"-8, -8 ,, 100  200", {-8, -8, 100, 200}},
      {",,1,2,3,4,5", {1, 2, 3, 4}},
      {"1,2", {1, 2, std::nullopt, std::nullopt}},
      {"1,x,3,4", {1, std::nullopt, 3, 4}},
      {"1;2,3,4", {std::nullopt, 3, 4, std::nullopt}},
      {"2147483648,-2147483648,2147483647,1.5", {std::nullopt, INT32_MIN, INT32_MAX, std::nullopt}},
      {"", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(settings::ParsePosition(c.text), c.words) << c.text;
  EXPECT_EQ(settings::FormatPosition(-1, -1, -8, INT32_MIN), "-1,-1,-8,-2147483648");
  EXPECT_EQ(settings::ScreenSuffix({800, 600, 4, 4, 96}), "(800x600)");
}

}  // namespace
