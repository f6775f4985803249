/*
 * Decides by code point ranges alone whether a message holds the character itself or only its
 * number.
 */
#include "text/shown_character.h"

#include <cstdio>

#include "text/utf8.h"

namespace text {

bool ShowsNothing(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF) ||
         c >= 0xE0000;
}

std::string CodePointText(char32_t c) {
  char hex[16];
  // Fits in 16 bytes whatever the value: "U+", at most eight hex digits and the closing NUL make
  // 11.
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  return hex;
}

std::string ShownCharacter(char32_t c) {
  if (ShowsNothing(c)) return CodePointText(c);
  std::string out = "«";
  AppendUtf8(out, c);
  return out + "»";
}

std::string NamedCharacter(char32_t c) {
  return (ShowsNothing(c) ? "" : ShownCharacter(c) + " ") + "(" + CodePointText(c) + ")";
}

}  // namespace text
