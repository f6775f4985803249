/*
 * Converts text between Windows-1251 and UTF-8 and folds its letter case, through tables built at
 * compile time. kHigh is the one source for bytes 0x80..0xBF: ToUnicode reads it, and
 * kFromTwoBytes is ToUnicode turned round. In the same way the lower-case table is derived from
 * the upper-case one, so an edit to either source carries over to its inverse. Utf8ToCp1251 wraps
 * ConvertUtf8ToCp1251, which lets the block converter take what it can and handles the character
 * it stops at by itself.
 */
#include "text/cp1251.h"

#include <array>
#include <cstring>

#include "text/utf8.h"
#include "text/utf8_to_cp1251_ssse3.h"

namespace text {
namespace {

// Unicode code points of the bytes 0x80..0xFF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The two tests leave 0x80..0xBF for kHigh, so the index stays within 0..63. Byte 0xFF gives
// 0x0410 + 0x3F = U+044F.
constexpr char32_t ToUnicode(unsigned char c) {
  if (c < 0x80) return c;
  if (c >= 0xC0) return 0x0410 + (c - 0xC0);
  return kHigh[c - 0x80];
}

// Bytes of the code points U+0080..U+07FF, the two-byte sequences of UTF-8; 0 where the
// code page has none.
constexpr std::array<unsigned char, 0x800> kFromTwoBytes = [] {
  std::array<unsigned char, 0x800> t{};
  for (int c = 0x80; c < 0x100; ++c) {
    const char32_t u = ToUnicode(static_cast<unsigned char>(c));
    // Characters from U+0800 up, such as U+20AC of byte 0x88, have no slot here; Cp1251Byte
    // searches kHigh for them.
    if (u < t.size()) t[u] = static_cast<unsigned char>(c);
  }
  return t;
}();

// Small letter -> capital for the bytes outside a-z and 0xE0..0xFF (а..я -> А..Я).
struct Pair {
  unsigned char small, capital;
};
constexpr Pair kCyrillicExtra[] = {
    {0x90, 0x80},  // ђ Ђ
    {0x83, 0x81},  // ѓ Ѓ
    {0x9A, 0x8A},  // љ Љ
    {0x9C, 0x8C},  // њ Њ
    {0x9D, 0x8D},  // ќ Ќ
    {0x9E, 0x8E},  // ћ Ћ
    {0x9F, 0x8F},  // џ Џ
    {0xA2, 0xA1},  // ў Ў
    {0xBC, 0xA3},  // ј Ј
    {0xB4, 0xA5},  // ґ Ґ
    {0xB8, 0xA8},  // ё Ё
    {0xBA, 0xAA},  // є Є
    {0xBF, 0xAF},  // ї Ї
    {0xB3, 0xB2},  // і І
    {0xBE, 0xBD},  // ѕ Ѕ
};

// Starts from the identity, so a byte that no later step overwrites maps to itself.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
  for (int c = 0xE0; c <= 0xFF; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  for (const Pair& p : kCyrillicExtra) t[p.small] = p.capital;
  return t;
}

constexpr std::array<unsigned char, 256> MakeLowerTable() {
  const std::array<unsigned char, 256> upper = MakeUpperTable();
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  // No two small letters share a capital, so no entry is written twice: upper[0xB8] is 0xA8, hence
  // t[0xA8] becomes 0xB8.
  for (int c = 0; c < 256; ++c) {
    if (upper[c] != c) t[upper[c]] = static_cast<unsigned char>(c);
  }
  return t;
}

}  // namespace

// The extern declarations in the header give these constants external linkage; a constexpr
// variable alone would be local to this unit.
constexpr std::array<unsigned char, 256> kUpperCp1251 = MakeUpperTable();
constexpr std::array<unsigned char, 256> kLowerCp1251 = MakeLowerTable();

std::string UpperCp1251(std::string_view s) {
  std::string out(s.size(), '\0');
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    out[i] = static_cast<char>(kUpperCp1251[static_cast<unsigned char>(s[i])]);
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  // Two bytes per character is only an estimate: U+20AC takes three, and the string then grows.
  out.reserve(s.size() * 2);
  for (char c : s) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view s) {
  std::string out(s.size(), '\0');
  const Utf8ToCp1251Outcome outcome = ConvertUtf8ToCp1251(s, out.data());
  // A failure drops the part already converted; callers that need it, or the reason, use
  // ConvertUtf8ToCp1251.
  if (outcome.status != Utf8ToCp1251Outcome::Converted) return std::nullopt;
  out.resize(outcome.size);
  return out;
}

unsigned char Cp1251Byte(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c < kFromTwoBytes.size()) return kFromTwoBytes[c];
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

Utf8ToCp1251Outcome ConvertUtf8ToCp1251(std::string_view s, char* out) {
  static const bool blocks = detail::HavePlainBlocks();
  char* to = out;
  const auto* from = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = from + s.size();
  // Captures `to` by reference, so the size counts the bytes written up to the moment of the call.
  const auto stop = [&](Utf8ToCp1251Outcome::Status status, char32_t character) {
    return Utf8ToCp1251Outcome{status, static_cast<std::size_t>(to - out), character};
  };
  while (from != end) {
    // Blocks are tried again after each single character. When they make no progress, the code
    // below still consumes one character or stops, so the loop ends.
    if (blocks) {
      const auto at = static_cast<std::size_t>(from - reinterpret_cast<const unsigned char*>(s.data()));
      const std::size_t stopped = detail::ConvertPlainBlocks(s, at, to);
      from += stopped - at;
      if (from == end) break;
    }
    const unsigned char lead = *from;
    if (lead < 0x80) {
      *to++ = static_cast<char>(lead);
      ++from;
      continue;
    }
    char32_t cp = 0;
    // Leads C0 and C1, which could only begin overlong forms, are left to DecodeUtf8. The length
    // test must precede the read of from[1]. D0 90 gives (0x10 << 6) | 0x10 = U+0410, byte 0xC0.
    if (lead >= 0xC2 && lead <= 0xDF && end - from >= 2 && (from[1] & 0xC0) == 0x80) {
      cp = ((lead & 0x1Fu) << 6) | (from[1] & 0x3Fu);  // Cyrillic and the Latin-1 signs
      from += 2;
    } else {
      std::size_t pos = static_cast<std::size_t>(from - reinterpret_cast<const unsigned char*>(s.data()));
      if (!DecodeUtf8(s, pos, cp)) return stop(Utf8ToCp1251Outcome::Malformed, 0);
      from = reinterpret_cast<const unsigned char*>(s.data()) + pos;
    }
    const unsigned char byte = Cp1251Byte(cp);
    // Zero can mean "none" here because a plain NUL byte was already copied by the ASCII branch.
    if (byte == 0) return stop(Utf8ToCp1251Outcome::Unmapped, cp);
    *to++ = static_cast<char>(byte);
  }
  return stop(Utf8ToCp1251Outcome::Converted, 0);
}

}  // namespace text
