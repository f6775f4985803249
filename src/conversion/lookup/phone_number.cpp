/*
 * Reads a hand-written telephone number in one pass over its characters, collecting digits and
 * dropping blanks and punctuation, then settles the prefix from the digits collected. What remains
 * behind the prefix must be exactly ten digits, and the first of them decides between mobile and
 * not mobile. A refusal carries the details its message needs.
 */
#include "conversion/lookup/phone_number.h"

#include "text/utf8.h"

namespace conversion {
namespace {

// The characters people put between the digits of a number: blanks (every Unicode space
// separator, the no-break ones included), the tab, hyphens and dashes, and punctuation.
bool IsDropped(char32_t c) {
  switch (c) {
    case ' ':
    case '\t':
    case '-':
    case '.':
    case '(':
    case ')':
    case '/':
    case 0x00A0:  // no-break space
    case 0x1680:
    case 0x202F:  // narrow no-break space
    case 0x205F:
    case 0x3000:
    case 0x2013:  // en dash
    case 0x2014:  // em dash
      return true;
    default: return c >= 0x2000 && c <= 0x200A;  // the typographic spaces
  }
}

PhoneNumber Refused(PhoneNumber::Refusal refusal) {
  PhoneNumber number;
  number.refusal = refusal;
  return number;
}

}  // namespace

PhoneNumber ReadPhoneNumber(std::string_view written) {
  char digits[16];
  std::size_t count = 0;  // may pass the room: only the count is kept then
  bool plus = false;
  for (std::size_t pos = 0; pos < written.size();) {
    const auto byte = static_cast<unsigned char>(written[pos]);
    char32_t c = byte;
    if (byte < 0x80) {
      ++pos;
    } else if (!text::DecodeUtf8(written, pos, c)) {
      PhoneNumber number = Refused(PhoneNumber::Refusal::NotUtf8);
      // The raw byte is kept here, not a decoded character, and the message prints it in
      // hexadecimal.
      number.character = byte;
      return number;
    }
    if (c >= '0' && c <= '9') {
      if (count < sizeof digits) digits[count] = static_cast<char>(c);
      ++count;
    } else if (c == '+') {
      // Dropped characters do not count as digits, so "(+7" passes while "7+" and "++7" are
      // refused.
      if (plus || count > 0) return Refused(PhoneNumber::Refusal::Plus);
      plus = true;
    } else if (!IsDropped(c)) {
      PhoneNumber number = Refused(PhoneNumber::Refusal::Character);
      number.character = c;
      return number;
    }
  }
  if (count == 0) return Refused(plus ? PhoneNumber::Refusal::Plus : PhoneNumber::Refusal::Empty);
  // Digits past the buffer are not stored, yet such a number cannot pass: with 17 digits or more,
  // at least 14 remain after the longest prefix.
  std::string_view all(digits, count < sizeof digits ? count : sizeof digits);
  std::string_view prefix;
  std::size_t skip = 0;
  if (plus) {
    if (all[0] != '7') return Refused(PhoneNumber::Refusal::Plus);
    prefix = "+7";
    skip = 1;
  } else if (all.starts_with("007")) {
    // This holds whatever the count: "0071234567" has ten digits but is read as 007 and seven
    // more, and refused.
    prefix = "007";
    skip = 3;
  } else if (count == 11 && (all[0] == '7' || all[0] == '8')) {
    // "8 912 345-67-89" has eleven digits, so the 8 is skipped and 9123456789 remains.
    skip = 1;
  }
  if (count - skip != 10) {
    PhoneNumber number = Refused(PhoneNumber::Refusal::Digits);
    number.digits = count - skip;
    number.prefix = prefix;
    return number;
  }
  PhoneNumber number;
  for (const char d : all.substr(skip)) number.national = number.national * 10 + static_cast<std::uint64_t>(d - '0');
  number.status = all[skip] == '9' ? PhoneNumber::Status::Mobile : PhoneNumber::Status::NotMobile;
  return number;
}

std::string InternationalForm(std::uint64_t national) {
  std::string form = "+7";
  char digits[10];
  // Filling from the right keeps leading zeros: 120000000 gives "+70120000000".
  for (int i = 9; i >= 0; --i, national /= 10) digits[i] = static_cast<char>('0' + national % 10);
  return form.append(digits, 10);
}

}  // namespace conversion
