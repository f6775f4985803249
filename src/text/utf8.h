#pragma once
// Reading and writing UTF-8 one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

/// Decodes the code point that starts at `pos` and moves `pos` past it. On a malformed
/// sequence (overlong, surrogate, past U+10FFFF, cut short) returns false and moves `pos`
/// past its first byte.
bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp);

/// Appends the UTF-8 form of a code point (U+0000..U+10FFFF, no surrogates).
void AppendUtf8(std::string& out, char32_t cp);

/// The byte-order mark of UTF-8, U+FEFF: its bytes at a text's start tell UTF-8 and are no
/// part of the text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace text
