#pragma once
// Windows-1251: the code page of the registry file, the bindings and the result file.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

/// The fixed upper-case table of the code page: Latin a-z and every Cyrillic small letter
/// that has a capital in the code page map to their capitals; every other byte to itself.
extern const std::array<unsigned char, 256> kUpperCp1251;

/// Upper-cases one Windows-1251 byte by that table.
inline unsigned char UpperCp1251(unsigned char c) { return kUpperCp1251[c]; }

/// The inverse of the upper-case table: every capital of a pair maps to its small letter.
extern const std::array<unsigned char, 256> kLowerCp1251;

/// Lower-cases one Windows-1251 byte by that table.
inline unsigned char LowerCp1251(unsigned char c) { return kLowerCp1251[c]; }

/// Upper-cases every byte of a Windows-1251 text; the length never changes.
std::string UpperCp1251(std::string_view s);

/// Converts Windows-1251 bytes to UTF-8. Every byte has a character (0x98 maps to U+0098,
/// as Windows does), so this never fails.
std::string Cp1251ToUtf8(std::string_view s);

/// Converts UTF-8 to Windows-1251; empty when the text is not valid UTF-8 or holds a
/// character that Windows-1251 cannot hold.
std::optional<std::string> Utf8ToCp1251(std::string_view s);

/// The Windows-1251 byte of a character; 0 when the code page has none (or for U+0000).
unsigned char Cp1251Byte(char32_t c);

/// How a conversion of UTF-8 to Windows-1251 ended.
struct Utf8ToCp1251Outcome {
  enum Status { Converted, Malformed, Unmapped };
  Status status = Converted;
  std::size_t size = 0;    ///< bytes written: the conversion up to where it stopped
  char32_t character = 0;  ///< the character the code page lacks, when Unmapped
};

/// Converts UTF-8 to Windows-1251 into `out`, which has room for s.size() bytes (the
/// conversion is never longer). Stops at the first malformed sequence or character that
/// Windows-1251 cannot hold.
Utf8ToCp1251Outcome ConvertUtf8ToCp1251(std::string_view s, char* out);

}  // namespace text
