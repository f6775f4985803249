/*
 * Decodes, writes and checks UTF-8 with no state between calls: the caller's position carries a
 * decoding loop forward. DecodeUtf8 moves that position on failure too, so a caller may go on
 * behind a bad byte, while IsValidUtf8 stops at the first one.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace text {

bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // C0 and C1 are not taken as leads: two bytes begun by them could only spell a value below
    // 0x80.
    extra = 1, min = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, min = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, min = 0x10000, cp = lead & 0x07;
  } else {
    ++pos;
    return false;
  }
  // Checked before any continuation byte is read, so that the loop below stays inside the text.
  if (s.size() - pos < static_cast<std::size_t>(extra) + 1) {
    ++pos;
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) {
      // Only the lead is passed, so the byte that broke the sequence is looked at again: D0 41
      // fails once and then gives "A".
      ++pos;
      return false;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // The bit pattern alone lets wrong values through: E0 80 80 gives 0, below its min of 0x800, ED
  // A0 80 gives the surrogate D800, and F4 90 80 80 gives 0x110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += extra + 1;
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < s.size()) {
    // With fewer than eight bytes left this high bit stays set, which sends the text's end through
    // DecodeUtf8 instead of reading eight bytes past it.
    std::uint64_t word = 0x80;
    if (s.size() - pos >= 8) std::memcpy(&word, s.data() + pos, 8);
    if (!(word & 0x8080808080808080u)) {  // eight bytes of plain ASCII
      pos += 8;
    } else if (!DecodeUtf8(s, pos, cp)) {
      return false;
    }
  }
  return true;
}

}  // namespace text
