/*
 * Runs ReadPhoneNumber over spellings that must give one and the same number, over numbers that
 * are read but not mobile, and over texts that must be refused. An accepted number is judged by
 * its status, its ten national digits and the code taken from them; a refused one by the reason
 * and its details. InternationalForm is checked by itself, on national digits alone.
 */
#include "conversion/phone_number.h"

#include <gtest/gtest.h>

namespace {

using conversion::PhoneNumber;
using conversion::ReadPhoneNumber;
using Refusal = PhoneNumber::Refusal;
using Status = PhoneNumber::Status;

TEST(PhoneNumber, read_as_people_write_them) {
  // The country code may be +7, 007, 8, 7 or absent; the same ten digits remain, so one set of
  // expectations serves the whole list.
  for (const std::string_view written : {
           "+7 912 345-67-89",
           "8 (912) 345-67-89",
           "89123456789",
           "79123456789",
           "9123456789",
           "+7.912.345.67.89",
           " +7 (912) 345 67 89 ",
           "007 912 345 67 89",
           "\t+7/912/3456789\t",
           "+7\u00A0912\u202F345\u2009\u201367\u201489",  // no-break, narrow and thin spaces, en and em dashes
           "00 7 912 345 67 89",
       }) {
    SCOPED_TRACE(written);
    const PhoneNumber number = ReadPhoneNumber(written);
    EXPECT_EQ(number.status, Status::Mobile);
    EXPECT_EQ(number.national, 9123456789u);
    EXPECT_EQ(number.Code(), 912u);
  }
}

TEST(PhoneNumber, not_mobile_numbers_keep_their_code) {
  for (const std::string_view written : {"+7 495 123-45-67", "84951234567", "4951234567"}) {
    SCOPED_TRACE(written);
    const PhoneNumber number = ReadPhoneNumber(written);
    EXPECT_EQ(number.status, Status::NotMobile);
    EXPECT_EQ(number.national, 4951234567u);
    EXPECT_EQ(number.Code(), 495u);
  }
}

TEST(PhoneNumber, refused_with_the_reason) {
  // The literal with \xA0 is written in two parts because the hex escape would otherwise take the
  // digits behind it as its own.
  const struct {
    std::string_view written;
    Refusal refusal;
    // Holds a whole code point, not a byte: U'д' takes two bytes in UTF-8. For NotUtf8 it is the
    // stray byte itself, 0xA0.
    char32_t character = 0;
    std::size_t digits = 0;
    std::string_view prefix = {};
  } kCases[] = {
      {"+8 912 345 67 89", Refusal::Plus},
      {"+1 212 555 0100", Refusal::Plus},
      {"7+9123456789", Refusal::Plus},
      {"++79123456789", Refusal::Plus},
      {"+", Refusal::Plus},
      {"+7 912 345 67 8x", Refusal::Character, U'x'},
      {"abc", Refusal::Character, U'a'},
      {"912 345 67 89 доб. 5", Refusal::Character, U'д'},
      {"912\xA0"
       "3456789",
       Refusal::NotUtf8, 0xA0},  // Windows-1251's no-break space
      {"", Refusal::Empty},
      {" - ( ) ", Refusal::Empty},
      {"89123456", Refusal::Digits, 0, 8},
      {"891234567890", Refusal::Digits, 0, 12},
      {"19123456789", Refusal::Digits, 0, 11},  // eleven digits begin with 7 or 8
      {"12345678901234567890", Refusal::Digits, 0, 20},
      {"+7 912 345 67 8", Refusal::Digits, 0, 9, "+7"},
      {"+7 8 912 345 67 89", Refusal::Digits, 0, 11, "+7"},
      {"007 8 912 345 67 89", Refusal::Digits, 0, 11, "007"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.written);
    const PhoneNumber number = ReadPhoneNumber(c.written);
    EXPECT_EQ(number.status, Status::Refused);
    // A bad character goes before a wrong count: "+7 912 345 67 8x" has only 9 digits behind its
    // prefix, yet is refused for the x.
    EXPECT_EQ(number.refusal, c.refusal);
    EXPECT_EQ(number.character, c.character);
    EXPECT_EQ(number.digits, c.digits);
    EXPECT_EQ(number.prefix, c.prefix);
  }
}

TEST(PhoneNumber, international_form) {
  EXPECT_EQ(conversion::InternationalForm(9123456789), "+79123456789");
  EXPECT_EQ(conversion::InternationalForm(9000000001), "+79000000001");
}

}  // namespace
