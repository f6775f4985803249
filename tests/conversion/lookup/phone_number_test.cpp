/*
 * Feeds ReadPhoneNumber with numbers as people type them and compares the fields it returns: a
 * status with ten national digits for an accepted number, or a refusal with its details. Each
 * table row stands for one call, so a new spelling needs only a new row. InternationalForm is then
 * checked for the way back from national digits to text.
 */
#include "conversion/lookup/phone_number.h"

#include <gtest/gtest.h>

namespace {

using conversion::PhoneNumber;
using conversion::ReadPhoneNumber;
using Refusal = PhoneNumber::Refusal;
using Status = PhoneNumber::Status;

TEST(PhoneNumber, read_as_people_write_them) {
  const struct {
    std::string_view written;
    Status status;
    // Ten digits need 64 bits: 9123456789 is above 4294967295, the largest unsigned 32-bit value.
    std::uint64_t national;
  } kCases[] = {
      {"+7 912 345-67-89", Status::Mobile, 9123456789},
      {"8 (912) 345-67-89", Status::Mobile, 9123456789},
      {"89123456789", Status::Mobile, 9123456789},
      {"79123456789", Status::Mobile, 9123456789},
      {"9123456789", Status::Mobile, 9123456789},
      {"+7.912.345.67.89", Status::Mobile, 9123456789},
      {" +7 (912) 345 67 89 ", Status::Mobile, 9123456789},
      {"007 912 345 67 89", Status::Mobile, 9123456789},
      {"\t+7/912/3456789\t", Status::Mobile, 9123456789},
      // no-break, narrow and thin spaces, en and em dashes
      {"+7\u00A0912\u202F345\u2009\u201367\u201489", Status::Mobile, 9123456789},
      {"00 7 912 345 67 89", Status::Mobile, 9123456789},
      // Not a mobile number: it keeps its code.
      {"+7 495 123-45-67", Status::NotMobile, 4951234567},
      {"84951234567", Status::NotMobile, 4951234567},
      {"4951234567", Status::NotMobile, 4951234567},
  };
  for (const auto& c : kCases) {
    // The rows share the expectations below, so a failure has to name the text that was read.
    SCOPED_TRACE(c.written);
    const PhoneNumber number = ReadPhoneNumber(c.written);
    EXPECT_EQ(number.status, c.status);
    EXPECT_EQ(number.national, c.national);
    // The code is the first three of the ten digits: 9123456789 / 10'000'000 gives 912, and
    // 4951234567 gives 495.
    EXPECT_EQ(number.Code(), c.national / 10'000'000);
  }
}

TEST(PhoneNumber, refused_with_the_reason) {
  const struct {
    std::string_view written;
    Refusal refusal;
    // The defaults are checked too: a row that leaves a detail out expects it to stay zero or
    // empty, so a refusal for the plus sign must not report a digit count.
    char32_t character = 0;
    std::size_t digits = 0;
    // Digits are counted behind this prefix: "+7 912 345 67 8" has 9, while "89123456", with no
    // prefix, counts all 8.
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
