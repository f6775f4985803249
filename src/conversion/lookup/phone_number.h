#pragma once
// A telephone number as people write it, read as the ten digits of a Russian national number.

#include <cstdint>
#include <string>
#include <string_view>

namespace conversion {

/// How a written number reads.
struct PhoneNumber {
  enum class Status {
    Mobile,     ///< a national number beginning with 9: a DEF code's
    NotMobile,  ///< a national number of another code
    Refused,    ///< not a number: see `refusal`
  };
  enum class Refusal {
    None,
    Empty,      ///< nothing but blanks and punctuation
    Character,  ///< `character` is not a digit, blank or punctuation of a number
    NotUtf8,    ///< `character` is a byte that begins no UTF-8 character
    Plus,       ///< a "+" elsewhere than first, or not as "+7"
    Digits,     ///< `digits` digits, behind `prefix` ("+7", "007" or none), are no national number
  };
  Status status = Status::Refused;
  std::uint64_t national = 0;  ///< the ten digits, when not Refused
  Refusal refusal = Refusal::None;
  char32_t character = 0;
  std::size_t digits = 0;
  std::string_view prefix;

  /// The code: the national number's first three digits.
  unsigned Code() const { return static_cast<unsigned>(national / 10'000'000); }
};

/// Reads a number written in UTF-8 as people write them: blanks (Unicode spaces too), tabs,
/// "-", en and em dashes, ".", "(", ")" and "/" are dropped; a "+" only first and only as
/// "+7"; "007" first counts as "+7"; then the national number is ten digits, behind "+7" or
/// "007", or behind one 7 or 8 of eleven digits, or ten digits alone.
PhoneNumber ReadPhoneNumber(std::string_view written);

/// The national number as "+7" and its ten digits.
std::string InternationalForm(std::uint64_t national);

}  // namespace conversion
