/*
 * Converts between typed raw bytes and the numbers and texts that callers use. ReadNumber and
 * ReadText fetch a value from the storage, decode it by its type through NumberOf or TextOf, and
 * use the fallback when either step yields nothing. Numbers kept as text go through TextOf and
 * then ParseDecimal, which does the range check.
 */
#include "settings/values.h"

#include "text/cp1251.h"
#include "text/utf16.h"

namespace settings {

RawValue NumberValue(std::uint32_t number) {
  RawValue value{value_type::kDword, std::string(4, '\0')};
  // Lowest byte first, whatever the machine's byte order: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) value.bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return value;
}

RawValue TextValue(std::string_view text) {
  RawValue value{value_type::kSz, {}};
  std::u16string units = text::Utf8ToUtf16(text);
  units.push_back(u'\0');
  value.bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    value.bytes.push_back(static_cast<char>(unit & 0xFF));
    value.bytes.push_back(static_cast<char>(unit >> 8));
  }
  return value;
}

std::optional<std::uint32_t> NumberOf(const RawValue& value) {
  switch (value.type) {
    case value_type::kDword:
    case value_type::kQword:
    case value_type::kBinary: {
      if (value.bytes.size() > 8) return std::nullopt;
      std::uint32_t number = 0;
      // Bytes past the fourth are ignored and missing high bytes count as zero, so an empty value
      // reads as 0, not as absent.
      for (std::size_t i = 0; i < value.bytes.size() && i < 4; ++i) {
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.bytes[i])) << (8 * i);
      }
      return number;
    }
    case value_type::kSz:
    case value_type::kExpandSz: {
      // TextOf yields a text for both of these types, so the dereference has a value. A text "-1"
      // becomes 4294967295, which a cast back to a signed 32-bit number turns into -1 again.
      const std::optional<std::int64_t> n = ParseDecimal(*TextOf(value), INT32_MIN, UINT32_MAX);
      if (!n) return std::nullopt;
      return static_cast<std::uint32_t>(*n);
    }
    default: return std::nullopt;
  }
}

std::optional<std::string> TextOf(const RawValue& value) {
  const std::string& bytes = value.bytes;
  switch (value.type) {
    case value_type::kSz:
    case value_type::kExpandSz: {
      std::u16string units;
      units.reserve(bytes.size() / 2);
      // Stops before an odd last byte, which is half a unit.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit =
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == u'\0') break;
        units.push_back(unit);
      }
      return text::Utf16ToUtf8(units);
    }
    // Without a null byte, find returns npos and substr keeps the whole value.
    case value_type::kBinary: return text::Cp1251ToUtf8(std::string_view(bytes).substr(0, bytes.find('\0')));
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min, std::int64_t max) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The magnitude stops growing once it is past every bound a caller gives, so it cannot
  // overflow however many digits follow.
  constexpr std::int64_t kPastAnyBound = std::int64_t{1} << 40;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Growth stops at the first magnitude of 2^40 or more, which is still below 2^44; later
    // characters are still checked to be digits.
    if (magnitude < kPastAnyBound) magnitude = magnitude * 10 + (c - '0');
  }
  const std::int64_t n = negative ? -magnitude : magnitude;
  if (n < min || n > max) return std::nullopt;
  return n;
}

std::uint32_t ReadNumber(Storage& storage, const std::string& key, const std::string& name, std::uint32_t fallback) {
  const std::optional<RawValue> value = storage.Read(key, name);
  if (!value) return fallback;
  return NumberOf(*value).value_or(fallback);
}

std::string ReadText(Storage& storage, const std::string& key, const std::string& name, const std::string& fallback) {
  const std::optional<RawValue> value = storage.Read(key, name);
  if (!value) return fallback;
  return TextOf(*value).value_or(fallback);
}

}  // namespace settings
